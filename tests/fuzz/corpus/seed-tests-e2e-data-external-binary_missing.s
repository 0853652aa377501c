binary "missing.bin"
  proc Run() : 0
end
