string proc S()
end
