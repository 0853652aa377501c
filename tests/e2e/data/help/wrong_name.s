helpdef Info
  "abc"
end Other
