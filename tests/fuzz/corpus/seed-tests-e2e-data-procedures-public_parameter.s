public proc P(integer a)
end
