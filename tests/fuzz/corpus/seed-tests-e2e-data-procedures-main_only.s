proc Main()
end
