dll 'kernel.dll'
end
