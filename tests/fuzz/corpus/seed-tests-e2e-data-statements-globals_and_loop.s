integer n, total
string s[4] = "ab"
proc Main()
  n = 3
  while n > 0
    total = total + n
    n = n - 1
  endwhile
  s[1] = "x"
end
