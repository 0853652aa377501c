binary ["large.bin"]
  proc Run() : 0
end
