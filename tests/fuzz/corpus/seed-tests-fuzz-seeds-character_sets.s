// Character and tab sets: constant texts with ranges, escapes and numbers,
// and texts known only at run time.
string s[40] = "abc"
proc Main()
  string w[32]
  w = chrset("a-zA-Z0-9_")
  w = chrset("\d032-\d126\x41\t\\-")
  w = chrset('A') + chrset("z-a") + chrset("")
  w = chrset(s) + chrset(str(12)) + chrset(s[1..2])
  w = tabset("5 9 17") + tabset("4,8, 12") + tabset(" +3 -1 300")
  w = tabset(s)
  if "q" in chrset("p-r")
    w = ""
  endif
  if 'x' in "a".."z", "_"
    w = "y"
  endif
end
