proc P(integer a, string s)
end
