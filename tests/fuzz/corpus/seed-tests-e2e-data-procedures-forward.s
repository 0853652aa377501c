forward integer proc F(integer x)
integer proc F(integer x)
end
