menubar B()
  "&x", Nothing
end
