proc P()
end
menu M()
  "a" [P() : 3]
end
