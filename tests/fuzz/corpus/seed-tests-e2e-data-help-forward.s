forward helpdef Later
forward datadef Empty

proc Main()
  QuickHelp(Later)
  InsertData(Empty)
end

datadef Empty
end

helpdef KeyAssignments
end

helpdef Later
  width = 20
  height = 2
  y = 1
  "Later"
end
