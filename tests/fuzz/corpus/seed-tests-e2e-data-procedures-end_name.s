proc P()
end Q
