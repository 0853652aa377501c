forward proc Later()
proc Main()
  Later()
end
proc Later()
  Alarm()
end
