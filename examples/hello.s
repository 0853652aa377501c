$ Greets the user
proc Main
  Message('Hello from OML')
end
