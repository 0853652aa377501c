integer proc f(integer a)
  integer v = 1
  return(iif(a >= 1, a, iif(a <> 2, 5, v)))
end
proc Main()
  Message("x", f(3))
end
