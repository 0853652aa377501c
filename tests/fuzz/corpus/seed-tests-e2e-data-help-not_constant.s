string s[3] = "abc"
datadef Lines
  s
end
