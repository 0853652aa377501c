helpdef Info
  title = "Hi"
  x = 5
  "abc"
  ""
  "aaaa"
end Info

datadef Names
  "bb"
end

proc Main()
  QuickHelp(Info)
  InsertData(Names)
end
