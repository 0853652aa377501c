dll 'kernel.dll'
end
