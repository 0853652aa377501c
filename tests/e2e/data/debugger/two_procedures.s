proc Main()
end
proc P(integer a)
end
