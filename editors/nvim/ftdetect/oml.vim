" File type detection for OML macro sources.
"
" .si files (internal mode) are OML. .ui files are OML interfaces unless they
" begin as XML, as the interface files of other tools do. .s is also the
" extension of assembly sources, so a .s file is OML only when its first
" lines show OML declarations; otherwise Neovim's own detection stands.
" Set g:oml_s_files to 1 to take every .s file as OML, or to 0 for none.

function! s:LooksLikeOml() abort
  let l:lines = getline(1, 200)
  if !empty(l:lines) && l:lines[0] =~# '^\$\s'
    return 1 " a description line
  endif
  for l:line in l:lines
    if l:line =~? '^\s*\%(\%(public\|protected\|forward\)\s\+\)\=\%(\%(integer\|string\)\s\+\)\=proc\s\+\h\w*\s*('
          \ || l:line =~? '^\s*\%(keydef\|cmdmap\|helpdef\|datadef\|menubar\|menu\)\s\+\h\w*\s*\%((\s*)\s*\)\=\%(//.*\)\=$'
          \ || l:line =~? '^\s*\%(config\|endconfig\)\s*\%(//.*\)\=$'
          \ || l:line =~? '^\s*\%(integer\|string\|constant\)\s\+\h\w*\s*\%([=,[]\|$\)'
          \ || l:line =~? '^\s*<[^>]\+>\s*\%(<[^>]\+>\s*\)\=\h\w*\s*('
      return 1
    endif
  endfor
  return 0
endfunction

function! s:DetectS() abort
  let l:choice = get(g:, 'oml_s_files', -1)
  if l:choice == 1 || (l:choice != 0 && s:LooksLikeOml())
    setlocal filetype=oml
  endif
endfunction

function! s:DetectUi() abort
  if getline(1) !~# '^\s*<?xml'
    setlocal filetype=oml
  endif
endfunction

autocmd BufRead,BufNewFile *.si setlocal filetype=oml
autocmd BufRead,BufNewFile *.ui call s:DetectUi()
autocmd BufRead,BufNewFile *.s call s:DetectS()
