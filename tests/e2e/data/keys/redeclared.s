keydef K
<a> AddLine()
end
keydef K
end
