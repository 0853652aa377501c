public proc Main()
end
