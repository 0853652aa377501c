$ First line
$ Second
