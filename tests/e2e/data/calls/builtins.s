proc Walk(integer n)
  Down(n)
end
proc Main()
  AddLine()
  AddLine("x")
  Down(3)
  Down(300)
  Walk(2)
end
