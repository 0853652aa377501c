// Text routines: substrings, concatenation, str, chr, asc, length, sizeof,
// keyname, comparisons and membership.
string long_text[255] = "the quick brown fox"
integer proc Count(string t, var string u)
  integer n = length(t) + sizeof(u) + asc(t) + asc(chr(65))
  u = t[2..4] + t[3:2] + t[n] + str(n) + str(n, 16) + keyname(<CursorLeft>)
  u[1..2] = "xy"
  u[3:1] = t[1..length(t)]
  u = iif(n > 2, "many", "few") + Format(n:5, "|", t:-10)
  if t == "a" or t < u or t in "abc", "def"
    return (max(n, 3) + min(n, 1) + abs(n - 10))
  endif
  return (n mod 7 shl 2 shr 1)
end
proc Main()
  string t[80] = "words"
  Count(long_text, t)
  Count(long_text[1:5] + t, t)
end
