menu M()
  height
  "-", , divide
end

menu Wide()
  width = 250
  "&x"
end
