$ First line
$ Second
