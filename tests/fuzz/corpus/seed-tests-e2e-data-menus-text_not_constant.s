string s[5]
menu M()
  "a" + s
  "b"
end
