
  foo
