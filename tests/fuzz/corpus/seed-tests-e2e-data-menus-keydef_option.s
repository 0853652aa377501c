menu M()
  keydef = Nothing
  "a"
end
