menu M()
  "&a"
end
menu M()
  "&b"
end
