// Included by directives_cycle.s, which it includes in turn.

#include ["directives_cycle.s"]
