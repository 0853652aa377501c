proc Main()
end
