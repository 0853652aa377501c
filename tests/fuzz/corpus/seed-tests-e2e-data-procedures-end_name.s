proc P()
end Q
