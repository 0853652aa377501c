forward proc Beep()
dll 'kernel.dll'
  proc Beep()
end
