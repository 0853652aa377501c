integer count = 3

<F5> AddLine()

menu MainMenu()
  "&Count" [count : -4], AddLine()
end
