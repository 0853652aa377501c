proc Main()
  Nope()
end
