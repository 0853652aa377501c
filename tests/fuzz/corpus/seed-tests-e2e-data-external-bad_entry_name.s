dll 'kernel.dll'
  proc Beep() : 7
end
