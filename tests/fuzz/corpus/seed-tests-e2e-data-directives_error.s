#error "stop here"
#message unreached
