integer n
proc Main()
  loop
    n = n + 1
  endloop
end
