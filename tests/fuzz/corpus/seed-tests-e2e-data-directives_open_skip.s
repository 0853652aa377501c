#message start
  #ifndef MaxInt
not compiled % "open
