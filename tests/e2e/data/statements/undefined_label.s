proc Main()
  goto nowhere
end
