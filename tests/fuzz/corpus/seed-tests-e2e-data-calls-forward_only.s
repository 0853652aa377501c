forward proc Never()
proc Main()
  Never()
end
