string proc S()
end
