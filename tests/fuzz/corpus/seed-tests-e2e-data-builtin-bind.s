public proc First()
  Message("Hi")
  Down()
end

proc Helper()
  Message("abcdefghij")
end

public proc Second()
  Helper()
end
