protected proc Beta()
end
public proc Alpha()
end
