#message deepest
