proc Main()
  AddLine("a", 1, 2)
end
