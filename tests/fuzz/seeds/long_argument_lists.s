// Long argument lists and the rarer kinds of argument: twelve parameters,
// the passing modifiers of a library procedure, procedures, key
// definitions, menus, data and help definitions given to built-in
// commands, empty and omitted arguments, and variables passed
// with what they are.
dll 'kernel.dll'
  proc Take(integer a : byte, integer b : word, integer c : long, string d : strval,
            string e : strptr, string h : cstrval)
end
integer total = 0
string text[40] = "text"
keydef Keys
<F2> AddLine()
end
menu Choices()
  "&One", AddLine()
  "&Two"
end
menubar Bar()
  "&Choices", Choices()
end
datadef Names
  "alpha"
  "beta"
end
helpdef Info
  title = "Info"
  "A line of help"
end
integer proc Twelve(integer a, integer b, integer c, integer d, integer e, integer f,
                    string g, string h, var integer i, var string j, integer k, string l)
  i = a + b + c + d + e + f + k + length(g + h + l)
  j = g + h
  return (i)
end
proc Shown()
end
proc Main()
  integer n, m = 3
  string s[20] = "s", t[80] = "t"
  n = Twelve(1, 2, 3, 4, 5, 6, "g", s, m, t, 7, text + s)
  n = Twelve(Twelve(1, 2, 3, 4, 5, 6, "a", "b", n, s, 7, "c"), 2, 3, 4, 5, 6, t, s, total, text, 11, "z")
  Take(1, 2, 3, "d", s, "h")
  Hook(1, Shown)
  UnHook(Shown)
  HookDisplay(Shown, , , Shown)
  Enable(Keys)
  Disable(Keys)
  SetMenuBar(Bar)
  SetMenuBar(n)
  t = MenuStr(Choices, 1)
  InsertData(Names)
  QuickHelp(Info)
  n = Addr(s) + Ofs(t) + Seg(text)
  Read(s)
  Ask("Question", s)
  AskNumeric("Number", t)
  GetBookMarkInfo("b", n, m, total, n, m)
  n = fRead(n, t, 10)
  Message("n=", n, " m=", m; s, t; text)
end
