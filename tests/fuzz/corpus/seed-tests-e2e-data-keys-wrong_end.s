keydef K
end L
