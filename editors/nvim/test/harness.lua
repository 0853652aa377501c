-- What the test scripts of this folder share: check() counts a check and
-- prints the failed ones, finish() runs the checks, prints the counts and
-- quits Neovim with exit code 0 when every check passed and 1 otherwise.
local M = { passed = 0, failed = 0 }

function M.check(ok, what)
  if ok then
    M.passed = M.passed + 1
  else
    M.failed = M.failed + 1
    io.stdout:write('FAILED: ' .. what .. '\n')
  end
end

function M.finish(run)
  local ok, problem = pcall(run)
  if not ok then M.check(false, 'the test stopped: ' .. tostring(problem)) end
  io.stdout:write(string.format('%d passed, %d failed\n', M.passed, M.failed))
  vim.cmd(M.failed == 0 and 'qall!' or 'cquit 1')
end

return M
