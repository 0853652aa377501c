menubar B()
  "&x", AddLine
end
