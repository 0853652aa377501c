keydef Keys
<F2> AddLine()
end

menu Edit()
  keydef = Keys
  history
  x = 10
  y = 2
  command = DelLine()
  "&Cut", AddLine()
  "&Delete"
end

menu View()
  nokeys
  noescape
  "&Zoom", AddLine()
end

menubar MainMenu()
  "&Edit", Edit()
  "&View", View(), , "Look"
end
