integer gx = 3, gy = 5
integer proc f(integer a, integer b)
  return(a and b)
end
proc Main()
  gx = f(gx and gy, 1)
end
