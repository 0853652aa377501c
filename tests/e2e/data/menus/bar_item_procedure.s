proc P()
end
menubar B()
  "&x", P()
end
