menu File()
  "&Open", AddLine()
end

menubar MainMenu()
  "&Bare", File
  ("&Call"), File()
  "&Titled", File("T")
end
