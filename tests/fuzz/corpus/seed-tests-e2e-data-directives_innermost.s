#message deepest
