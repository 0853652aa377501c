menu M()
  "a"
end N
