$ Clock: the time of day on the status line

proc Main()
  integer hours, minutes, seconds, hundredths
  GetTime(hours, minutes, seconds, hundredths)
  Message("It is ", hours, ":", minutes)
end
