" Editing settings for OML macro sources.
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal commentstring=//\ %s
setlocal comments=s1:/*,mb:*,ex:*/,://
setlocal iskeyword=@,48-57,_
setlocal suffixesadd=.s,.si,.ui

let b:undo_ftplugin = 'setlocal commentstring< comments< iskeyword< suffixesadd<'
