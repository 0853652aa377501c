proc Main()
  integer i, total = 0
  string name[5]
  for i = 1 to 3
    total = total + i
  endfor
  name = "ab"
end
