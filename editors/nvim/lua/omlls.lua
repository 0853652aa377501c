-- Starts the OML language server, omlls, for the buffers of file type oml:
--
--   require('omlls').setup()                                -- omlls from PATH
--   require('omlls').setup({ cmd = { '/opt/oml/bin/omlls' } })
--
-- One server runs for each project root: the nearest folder upward from the
-- source that holds one of root_markers, else Neovim's current folder. The
-- server is started in that folder, the one that include names are read
-- against. On Neovim 0.11 and later, lsp/omlls.lua is the same set-up for
-- vim.lsp.enable('omlls').
local M = {}

M.defaults = {
  cmd = { 'omlls' },
  root_markers = { '.git' },
}

local function root_of(bufnr, markers)
  local name = vim.api.nvim_buf_get_name(bufnr)
  if name ~= '' then
    local upward = vim.fn.fnamemodify(name, ':p:h') .. ';'
    for _, marker in ipairs(markers) do
      local found = vim.fn.finddir(marker, upward)
      if found == '' then found = vim.fn.findfile(marker, upward) end
      if found ~= '' then
        local full = vim.fn.fnamemodify(found, ':p'):gsub('/$', '')
        return vim.fn.fnamemodify(full, ':h')
      end
    end
  end
  return vim.fn.getcwd()
end

local warned = false
local clients_by_root = {} -- Neovim 0.7 has no vim.lsp.start to reuse clients

local function attach(bufnr, config)
  if vim.fn.executable(config.cmd[1]) ~= 1 then
    if not warned then
      warned = true
      vim.notify('omlls: ' .. config.cmd[1] .. ' is not installed; install it or give its path as cmd',
        vim.log.levels.WARN)
    end
    return
  end
  local root = root_of(bufnr, config.root_markers)
  local client_config = { name = 'omlls', cmd = config.cmd, cmd_cwd = root, root_dir = root }
  if vim.lsp.start then
    vim.lsp.start(client_config, { bufnr = bufnr })
    return
  end
  local id = clients_by_root[root]
  local client = id and vim.lsp.get_client_by_id(id)
  if not client or client.is_stopped() then
    id = vim.lsp.start_client(client_config)
    clients_by_root[root] = id
  end
  if id then vim.lsp.buf_attach_client(bufnr, id) end
end

function M.setup(options)
  local config = vim.tbl_extend('force', M.defaults, options or {})
  local group = vim.api.nvim_create_augroup('omlls', { clear = true })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'oml',
    callback = function(event) attach(event.buf, config) end,
  })
  -- Sources opened before the set-up get their server too.
  for _, bufnr in ipairs(vim.api.nvim_list_bufs()) do
    if vim.api.nvim_buf_is_loaded(bufnr) and vim.bo[bufnr].filetype == 'oml' then attach(bufnr, config) end
  end
end

return M
