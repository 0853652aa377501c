proc Main() Message("Hi") end
