
  foo
