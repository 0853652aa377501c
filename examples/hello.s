$ Greets the user
proc Main()
end
