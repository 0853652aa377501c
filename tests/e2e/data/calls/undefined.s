proc Main()
  Nope()
end
