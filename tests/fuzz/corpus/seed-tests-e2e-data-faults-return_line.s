proc Main()
  Message("x")
  return()
end
