integer count = 3

proc Save()
end

<Ctrl S> Save()
<F5> AddLine()

menu File()
  title = "File"
  checkboxes
  "&Open", AddLine()
  "Sa&ve", Save()
  "&Count" [count : 4], , dontclose, "How many"
  "A&&B\&C"
  "-", , divide
end

proc Main()
  File()
end
