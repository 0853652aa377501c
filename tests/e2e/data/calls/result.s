string proc Twice(string s, integer n)
  Message(s, n)
end
proc Main()
  Message(Twice("ab", 3))
end
