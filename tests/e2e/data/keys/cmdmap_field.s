cmdmap M
  bogus = AddLine()
end
