dll 'k'
  proc C()
end
