forward integer proc F(integer x)
integer proc F(string x)
end
