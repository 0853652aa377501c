$ First line
$ Second
