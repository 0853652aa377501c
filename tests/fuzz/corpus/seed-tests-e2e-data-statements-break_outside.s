proc Main()
  break
end
