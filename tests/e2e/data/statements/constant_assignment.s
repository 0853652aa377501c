constant Limit = 10
proc Main()
  Limit = 1
end
