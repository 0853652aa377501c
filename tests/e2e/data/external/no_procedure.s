dll 'kernel.dll'
end
