$ Lower: the current line in lower case
#include ["text.sh"]

proc Main()
  ChangeLineCase(False)
end
