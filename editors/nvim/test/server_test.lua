-- Checks the real language server through Neovim's own LSP client in a
-- headless Neovim: a source with an error gets its diagnostic at the place
-- omlc names, and hover and go to definition answer on a global. The
-- server's path comes in OMLLS_PROGRAM. Run by ctest through
-- editors/nvim/test/run server_test.lua. It quits with exit code 0 when
-- every check passed and 1 otherwise.

local harness = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':p:h') .. '/harness.lua')
local check = harness.check

-- "break" outside a loop is error 208 at line 5, column 3 of the compiler:
-- Neovim's line 4 and column 2, both from 0. "counter" on line 4 (from 0,
-- 3) is declared on line 1 at column 8.
local source = {
  '// the count',
  'integer counter',
  'proc Main()',
  '  counter = counter + 1',
  '  break',
  'end',
}

local function request(bufnr, method, line, character)
  local params = { textDocument = { uri = vim.uri_from_bufnr(bufnr) }, position = { line = line, character = character } }
  local answers = vim.lsp.buf_request_sync(bufnr, method, params, 10000) or {}
  for _, answer in pairs(answers) do
    if answer.result then return answer.result end
  end
  return nil
end

local function run()
  local program = vim.env.OMLLS_PROGRAM
  check(program ~= nil and vim.fn.executable(program) == 1, 'OMLLS_PROGRAM names no program: ' .. tostring(program))
  local root = vim.fn.resolve(vim.fn.tempname())
  vim.fn.mkdir(root .. '/.git', 'p')
  local file = root .. '/count.s'
  vim.fn.writefile(source, file)
  require('omlls').setup({ cmd = { program } })
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local bufnr = vim.api.nvim_get_current_buf()

  local shown = {}
  vim.wait(20000, function()
    shown = vim.diagnostic.get(bufnr)
    return #shown > 0
  end, 50)
  check(#shown == 1, string.format('one diagnostic, not %d', #shown))
  if shown[1] then
    local d = shown[1]
    check(d.lnum == 4 and d.col == 2 and d.end_col == 7, string.format('the diagnostic at %d:%d-%d', d.lnum, d.col, d.end_col))
    check(d.message == "'Break' statement only allowed in loops", 'the message is ' .. d.message)
    check(d.severity == vim.diagnostic.severity.ERROR, 'the severity is ' .. tostring(d.severity))
  end

  local hover = request(bufnr, 'textDocument/hover', 3, 3)
  local shown_text = hover and hover.contents and hover.contents.value
  check(shown_text == '```oml\ninteger counter\n```\n\n the count', 'hover shows ' .. vim.inspect(shown_text))

  local target = request(bufnr, 'textDocument/definition', 3, 12)
  if target and target[1] then target = target[1] end
  check(target ~= nil and target.uri == vim.uri_from_fname(file), 'definition in ' .. vim.inspect(target and target.uri))
  check(target ~= nil and target.range.start.line == 1 and target.range.start.character == 8,
    'definition at ' .. vim.inspect(target and target.range))

  -- The fix clears the diagnostic.
  vim.api.nvim_buf_set_lines(bufnr, 4, 5, false, { '  // fixed' })
  local cleared = vim.wait(20000, function() return #vim.diagnostic.get(bufnr) == 0 end, 50)
  check(cleared, 'the diagnostic is cleared after the fix')

  local all = (vim.lsp.get_clients or vim.lsp.get_active_clients)()
  for _, client in ipairs(all) do client.stop() end
  vim.fn.delete(root, 'rf')
end

harness.finish(run)
