// Shared by the macros that work on text: upper.s and lower.s include it,
// clock.s does not. Touching it rebuilds exactly those two.

// The current line with every letter in the case that change gives it.
proc ChangeLineCase(integer to_upper)
  string line[255] = GetText(1, CurrLineLen())
  if to_upper
    line = Upper(line)
  else
    line = Lower(line)
  endif
  BegLine()
  KillToEol()
  InsertText(line)
end
