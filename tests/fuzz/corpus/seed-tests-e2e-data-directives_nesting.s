#message main
#include "directives_inner.s"
#message "back in main"
