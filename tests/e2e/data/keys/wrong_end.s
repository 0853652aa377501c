keydef K
end L
