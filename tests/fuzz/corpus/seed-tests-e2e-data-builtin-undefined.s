public proc First()
  Missing()
end
