keydef Quick
  <F2> Down()
end

public proc Go()
  Down()
end
