string s[1]
binary
  proc First()
  85 195
  integer data = 7
  proc Second(integer x) : 2
end
