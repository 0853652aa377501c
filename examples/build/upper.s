$ Upper: the current line in upper case
#include ["text.sh"]

proc Main()
  ChangeLineCase(True)
end
