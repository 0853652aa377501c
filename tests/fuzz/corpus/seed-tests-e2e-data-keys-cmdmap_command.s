cmdmap M
  [Bogus] AddLine()
end
