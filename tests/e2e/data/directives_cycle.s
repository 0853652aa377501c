// With directives_cycle_back.s: each includes the other, until the tenth
// open file would open an eleventh.
#include ["directives_cycle_back.s"]
