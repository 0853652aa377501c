proc Main()
  FindNext()
end
