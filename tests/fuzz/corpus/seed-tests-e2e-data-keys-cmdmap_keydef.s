proc P()
end
cmdmap M
  keydef = P
end
