proc Main()
  Nope()
end
