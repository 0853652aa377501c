proc Main()
  break
end
