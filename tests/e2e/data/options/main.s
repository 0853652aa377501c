#include ["part.sh"]

proc Main()
end
