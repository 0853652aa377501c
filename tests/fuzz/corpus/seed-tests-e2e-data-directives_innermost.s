#message deepest
