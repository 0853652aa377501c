keydef K
end L
