helpdef Info
  history
  "abc"
end
