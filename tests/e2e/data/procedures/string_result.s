string proc S()
end
