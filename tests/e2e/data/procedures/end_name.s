proc P()
end Q
