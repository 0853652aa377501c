#include "directives_innermost.s"
#warn inner
