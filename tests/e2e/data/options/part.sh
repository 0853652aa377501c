integer proc Count()
end
