-- Checks the Neovim files of editors/nvim in a headless Neovim: which files
-- get the file type oml, the syntax items at chosen places, and that the
-- LSP set-up starts one server for each project root, in that root. Run by
-- ctest through editors/nvim/test/run. It quits with exit code 0 when every
-- check passed and 1 otherwise.

local test_dir = vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':p:h')
local repository = vim.fn.fnamemodify(test_dir, ':h:h:h')
local function path(relative) return repository .. '/' .. relative end

local harness = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':p:h') .. '/harness.lua')
local check = harness.check

local function open(file)
  vim.cmd('silent! %bwipeout!')
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  return vim.bo.filetype
end

local function check_filetypes(cases)
  for _, case in ipairs(cases) do
    vim.g.oml_s_files = case.s_files
    local filetype = open(case.file)
    local is_oml = filetype == 'oml'
    check(is_oml == case.oml, string.format('%s%s: file type %q', case.file,
      case.s_files and (' with g:oml_s_files = ' .. case.s_files) or '', filetype))
  end
  vim.g.oml_s_files = nil
end

-- A place is a piece of one line with the characters to check between « and
-- »; the piece must occur exactly once in the file.
local function locate(place)
  local start = place:find('«', 1, true)
  local stop = place:find('»', 1, true)
  local marked = place:sub(start + #'«', stop - 1)
  local piece = place:sub(1, start - 1) .. marked .. place:sub(stop + #'»')
  local found = {}
  for number, text in ipairs(vim.api.nvim_buf_get_lines(0, 0, -1, false)) do
    local at = text:find(piece, 1, true)
    while at do
      table.insert(found, { line = number, column = at + start - 1 })
      at = text:find(piece, at + 1, true)
    end
  end
  if #found ~= 1 then return nil, string.format('"%s" occurs %d times, not once', piece, #found) end
  return { line = found[1].line, column = found[1].column, length = #marked }
end

local function item_at(line, column)
  return vim.fn.synIDattr(vim.fn.synID(line, column, 1), 'name')
end

-- Every character of the marked piece must be in the syntax item (or, with
-- absent, none of them).
local function check_syntax(file, cases)
  open(file)
  check(vim.b.current_syntax == 'oml', file .. ': the oml syntax is not loaded')
  for _, case in ipairs(cases) do
    local at, problem = locate(case.place)
    if not at then
      check(false, file .. ': ' .. problem)
    else
      for column = at.column, at.column + at.length - 1 do
        local item = item_at(at.line, column)
        local where = string.format('%s:%d:%d (%s)', vim.fn.fnamemodify(file, ':t'), at.line, column, case.place)
        if case.absent then
          check(item ~= case.absent, where .. ' is ' .. item)
        else
          check(item == case.item, where .. ' is ' .. (item == '' and 'no item' or item) .. ', not ' .. case.item)
        end
      end
    end
  end
end

local function temporary_project(sources)
  local root = vim.fn.resolve(vim.fn.tempname())
  vim.fn.mkdir(root .. '/.git', 'p')
  vim.fn.mkdir(root .. '/macros', 'p')
  for _, name in ipairs(sources) do
    vim.fn.writefile(vim.fn.readfile(path('examples/hello.s')), root .. '/macros/' .. name)
  end
  return root
end

local function omlls_clients()
  local all = (vim.lsp.get_clients or vim.lsp.get_active_clients)()
  local found = {}
  for _, client in ipairs(all) do
    if client.name == 'omlls' then table.insert(found, client) end
  end
  return found
end

-- Two sources of one project share one server, started in the project's
-- root; the server was given no arguments.
local function check_language_server()
  local note = vim.fn.tempname()
  vim.env.OMLLS_TEST_NOTE = note
  local root = temporary_project({ 'first.s', 'second.s' })
  vim.cmd('silent! %bwipeout!')
  require('omlls').setup({ cmd = { test_dir .. '/fake_omlls' } })

  vim.cmd('edit ' .. vim.fn.fnameescape(root .. '/macros/first.s'))
  local first = vim.api.nvim_get_current_buf()
  vim.cmd('edit ' .. vim.fn.fnameescape(root .. '/macros/second.s'))
  local second = vim.api.nvim_get_current_buf()
  local ready = vim.wait(10000, function()
    local clients = omlls_clients()
    return #clients == 1 and clients[1].server_capabilities ~= nil
      and vim.lsp.buf_is_attached(first, clients[1].id) and vim.lsp.buf_is_attached(second, clients[1].id)
  end, 50)
  check(ready, string.format('one omlls client attached to both sources (%d clients)', #omlls_clients()))
  local starts = vim.fn.filereadable(note) == 1 and vim.fn.readfile(note) or {}
  check(#starts == 1 and starts[1] == root,
    'omlls started once, in ' .. root .. ': ' .. table.concat(starts, ', '))

  for _, client in ipairs(omlls_clients()) do client.stop() end
  vim.wait(5000, function() return #omlls_clients() == 0 end, 50)
  vim.fn.delete(root, 'rf')
  vim.fn.delete(note)
end

local fixture = function(name) return test_dir .. '/fixtures/' .. name end
local lexical = path('editors/vscode/test/fixtures/lexical.s')

local function run()
  check_filetypes({
    { file = path('examples/hello.s'), oml = true }, -- a description line first
    { file = path('tests/e2e/data/statements/locals_and_for.s'), oml = true }, -- a procedure head
    { file = path('tests/e2e/data/keys/keydef.s'), oml = true }, -- a constant
    { file = path('tests/e2e/data/menus/menu.s'), oml = true }, -- a variable
    { file = lexical, oml = true },
    { file = path('examples/editor.ui'), oml = true },
    { file = path('tests/e2e/data/install/settings.ui'), oml = true },
    { file = path('tests/e2e/data/keys/cmdmap.si'), oml = true },
    { file = fixture('assembly.s'), oml = false },
    { file = fixture('designer.ui'), oml = false },
    { file = path('examples/hello.s'), s_files = 0, oml = false },
    { file = fixture('assembly.s'), s_files = 1, oml = true },
  })

  check_syntax(lexical, {
    { place = '$ A description line: «if endif "no string" 12»', item = 'omlDescription' },
    { place = '/* A block comment «/* does not nest */»', item = 'omlComment' },
    { place = 'does not nest */ «integer»', item = 'omlType' },
    { place = 'integer «after_comment»', absent = 'omlComment' },
    { place = '// A line comment: «if endif "no string" 12»', item = 'omlComment' },
    { place = 'Hex1 = «0x1F»', item = 'omlNumber' },
    { place = 'Hex2 = «0FFh»', item = 'omlNumber' },
    { place = 'Bin = «101b»', item = 'omlNumber' },
    { place = 'Dec = «42»', item = 'omlNumber' },
    { place = 'Zero = «0x»,', item = 'omlNumber' },
    { place = 'Nine = «09»', item = 'omlNumber' },
    { place = 'One = «1b»', item = 'omlNumber' },
    { place = 'HexB = «0b1h»', item = 'omlNumber' },
    { place = 'Bad1 = «12b»', item = 'omlNumberError' },
    { place = 'Bad2 = «1_000»', item = 'omlNumberError' },
    { place = 'Bad3 = «0x1h»', item = 'omlNumberError' },
    { place = 'Bad4 = «0ABb»', item = 'omlNumberError' },
    { place = '«"It\'s"»', item = 'omlString' },
    { place = "«'say \"hi\"'»", item = 'omlString' },
    { place = "pair = «'It'»'s'", item = 'omlString' },
    { place = "pair = 'It'«'s'»", item = 'omlString' },
    { place = "«<CtrlShift F1>»", item = 'omlKey' },
    { place = '  «<Ctrl K><Ctrl W>» Main()', item = 'omlKey' },
    { place = '«<>>» Main()', item = 'omlKey' },
    { place = 'if a«<b»', absent = 'omlKey' },
    { place = 'if key«<x>»0', absent = 'omlKey' },
    { place = 'key = «<Alt x>»', item = 'omlKey' },
    { place = '  «ENDIF»', item = 'omlConditional' },
    { place = 'a<b «and» b>a', item = 'omlOperatorWord' },
    { place = '«proc» Main()', item = 'omlStructure' },
    { place = 'proc «Main»()', item = 'omlFunction' },
    { place = 'for a = 1 «to» 3', item = 'omlRepeatWord' },
    { place = '3 «by» 1', item = 'omlRepeat' },
    { place = 'do 3 «times»', item = 'omlRepeatWord' },
    { place = 'key, «to»', absent = 'omlRepeatWord' },
    { place = '  «to» = _LINE_', absent = 'omlRepeatWord' },
    { place = 'to = «_LINE_»', item = 'omlConstant' },
    { place = '_LINE_ + «MaxInt»', item = 'omlConstant' },
    { place = 'a = 5 «%» 2', item = 'omlInvalid' },
    { place = 'Message(«"not closed»', item = 'omlString' },
    { place = '  a = «7»', item = 'omlNumber' },
    { place = '«#if» defined', item = 'omlDirective' },
    { place = '#if «defined»(WIN32)', item = 'omlDefined' },
    { place = 'defined(«WIN32»)', item = 'omlConstant' },
    { place = '«#Message» "done"', item = 'omlDirective' },
    { place = '«#define» Limit', item = 'omlDirective' },
  })

  check_syntax(path('examples/hello.s'), {
    { place = '«$ Greets the user»', item = 'omlDescription' },
    { place = 'for i = 1 «to» length', item = 'omlRepeatWord' },
    { place = 'to «length»(text)', item = 'omlIntrinsic' },
    { place = '«<F2>»', item = 'omlKey' },
    { place = '«<Ctrl K><Ctrl W>» ShowWordCount()', item = 'omlKey' },
    { place = '«keydef» QuickKeys', item = 'omlStructure' },
    { place = '"«&Greet»"', item = 'omlString' },
  })

  check_language_server()
end

harness.finish(run)
