proc Main()
  FindNext()
end
