// Argument lists: values, references, omitted arguments, strings by value
// and by reference, procedures called before and after their bodies.
forward integer proc Later(integer a, string b, var integer c)
integer g = 1
string h[20] = "h"
proc Takes(integer a, string b, var string c, var integer d)
  c = b + str(a)
  d = a
end
integer proc Later(integer a, string b, var integer c)
  c = a + length(b)
  return (c)
end
proc Main()
  integer i, j
  string s[10]
  Takes(1, "x", s, i)
  Takes(i + g * 2, s + h, h, g)
  j = Later(Later(1, "a", i), h[1..2], j)
  Message("a", 1, s; i)
  Warn("w")
  MsgBox("title", "text")
  AddLine("x")
  GotoBlockBegin()
end
