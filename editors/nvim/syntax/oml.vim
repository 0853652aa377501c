" Syntax highlighting for OML macro sources.
if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syntax case ignore
syntax iskeyword @,48-57,_

" The language's keywords.
syntax keyword omlConditional if elseif else endif case when otherwise endcase
syntax keyword omlRepeat while endwhile repeat until loop endloop for by endfor do enddo
syntax keyword omlStatement goto break continue return halt
syntax keyword omlEnd end endconfig
syntax keyword omlType integer string
syntax keyword omlStructure proc menu menubar keydef cmdmap helpdef datadef config dll binary
syntax keyword omlStorageClass public protected forward register constant var
syntax keyword omlOperatorWord not mod shl shr and or in
syntax keyword omlIntrinsic abs asc chr str iif max min length sizeof color keyname chrset tabset cfgint cfgstr
syntax keyword omlConstant true false on off maxint minint maxlinelen maxstringlen
syntax keyword omlConstant omlc_invoked editor_version internal_version win32 win32console

" to, downto and times are words only in the heads of for and do loops.
syntax match omlRepeatWord "\%(\<for\>.*\)\@<=\<\%(to\|downto\)\>"
syntax match omlRepeatWord "\%(\<do\>.*\)\@<=\<times\>"

" A name that begins and ends with _ is always a built-in constant.
syntax match omlConstant "\<_\%(\w*_\)\=\>"

syntax match omlFunction "\%(\<proc\s\+\)\@<=\h\w*"

" A number runs over letters, digits and _; it is valid only when its base
" reads all of it: 0x1F, 0FFh, 101b, 42. (The later items win.)
syntax match omlNumberError "\<\d\w*"
syntax match omlNumber "\<\d\+\>"
syntax match omlNumber "\<[01]\+b\>"
syntax match omlNumber "\<\d\x*h\>"
syntax match omlNumber "\<0x\x*\>"

" A < that begins a line opens a key name, read up to the next > that is
" not its first character. Elsewhere a key stands where an operand may: the
" second key of a sequence, or a value; after a name, a number or a closing
" bracket the < is a comparison.
syntax match omlKey "\%([[:alnum:]_)\]]\)\@1<!<\%(\%(ctrlaltshift\|ctrlshift\|ctrlalt\|altshift\|ctrl\|alt\|shift\)\s\+\)\=\%(\w\+\|\%(grey\|keypad\)\=[^[:space:][:alnum:]_<>]\)>"
syntax match omlKey "^\s*\zs<.[^>]*>"

" A string ends at the next quote of its own kind, never past its line.
syntax region omlString start=+"+ end=+"\|$+
syntax region omlString start=+'+ end=+'\|$+

" Directives: # directly followed by the name; defined is a word of #if only.
syntax match omlDirective "#\%(include\|define\|ifdef\|ifndef\|ifexist\|ifnexist\|if\|else\|endif\|error\|warning\|warn\|message\)\>"
syntax match omlDefined "\%(#if\>.*\)\@<=\<defined\>"

" Characters that stop compilation wherever they stand outside strings and
" comments.
syntax match omlInvalid "[!%?@\\`{}]\|[^\x00-\x7f]"

syntax keyword omlTodo contained TODO FIXME XXX
" Block comments do not nest: the first */ ends one.
syntax region omlComment start="/\*" end="\*/" contains=omlTodo,@Spell
syntax match omlComment "//.*$" contains=omlTodo,@Spell
" A line that begins with $ is a description kept in the compiled file.
syntax match omlDescription "^\s*\$.*$" contains=@Spell

highlight default link omlConditional Conditional
highlight default link omlRepeat Repeat
highlight default link omlRepeatWord Repeat
highlight default link omlStatement Statement
highlight default link omlEnd Statement
highlight default link omlType Type
highlight default link omlStructure Structure
highlight default link omlStorageClass StorageClass
highlight default link omlOperatorWord Operator
highlight default link omlIntrinsic Function
highlight default link omlFunction Function
highlight default link omlConstant Constant
highlight default link omlNumber Number
highlight default link omlNumberError Error
highlight default link omlKey SpecialChar
highlight default link omlString String
highlight default link omlDirective PreProc
highlight default link omlDefined PreProc
highlight default link omlInvalid Error
highlight default link omlTodo Todo
highlight default link omlComment Comment
highlight default link omlDescription SpecialComment

let b:current_syntax = 'oml'
let &cpo = s:cpo_save
unlet s:cpo_save
