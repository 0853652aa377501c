-- The omlls set-up for Neovim 0.11 and later: with this folder on the
-- runtime path, vim.lsp.enable('omlls') starts the OML language server for
-- the buffers of file type oml, one for each project root. Earlier versions
-- use require('omlls').setup() instead.
return {
  cmd = { 'omlls' },
  filetypes = { 'oml' },
  root_markers = { '.git' },
}
