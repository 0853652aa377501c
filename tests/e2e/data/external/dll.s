string buffer[20]

dll '<user32.dll>'
  integer proc MessageBeep(integer kind) : 'Beep'
  proc pascal GetName(var string name, integer size : word)
end

proc Main()
  MessageBeep(1)
  GetName(buffer, 20)
end
