dll 5
  proc Beep()
end
