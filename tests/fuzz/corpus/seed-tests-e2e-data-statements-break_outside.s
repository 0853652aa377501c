proc Main()
  break
end
