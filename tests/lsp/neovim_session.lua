-- One editing session in neovim against `orlith lsp`, run headless by
-- neovim_test.py. Everything the editor shows is recorded as JSON in the file
-- named by ORLITH_LSP_RESULT; the editor then quits.
local orlith = os.getenv("ORLITH_BIN")
local root = os.getenv("ORLITH_LSP_PROJECT")
local result_path = os.getenv("ORLITH_LSP_RESULT")
local fixed_line = os.getenv("ORLITH_LSP_FIXED_LINE")
local results = {}
local exit_code, exit_signal

local function wait_for(what, condition)
  if not vim.wait(15000, condition, 20) then
    error("timed out waiting for " .. what)
  end
end

local function diagnostics(bufnr)
  local list = {}
  for _, d in ipairs(vim.diagnostic.get(bufnr)) do
    table.insert(list, {lnum = d.lnum, col = d.col, end_lnum = d.end_lnum, end_col = d.end_col,
                        message = d.message, source = d.source, severity = d.severity})
  end
  return list
end

-- The answer of the one client to a request about the cursor's position.
local function ask(bufnr, method, params)
  local answers, err = vim.lsp.buf_request_sync(bufnr, method, params or vim.lsp.util.make_position_params(), 10000)
  if not answers then error(method .. ": " .. tostring(err)) end
  for _, answer in pairs(answers) do
    if answer.err then error(method .. ": " .. vim.inspect(answer.err)) end
    return answer.result
  end
  return nil
end

-- Puts the cursor on the first occurrence of `needle` in 1-based `row`, plus
-- `offset` bytes.
local function cursor_on(row, needle, offset)
  local line = vim.api.nvim_buf_get_lines(0, row - 1, row, true)[1]
  local start = string.find(line, needle, 1, true)
  vim.api.nvim_win_set_cursor(0, {row, start - 1 + (offset or 0)})
end

local function session()
  vim.cmd("edit " .. vim.fn.fnameescape(root .. "/main.ol"))
  local bufnr = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = "orlith",
    cmd = {orlith, "lsp"},
    root_dir = root,
    on_exit = function(code, signal)
      exit_code = code
      exit_signal = signal
    end,
  })
  assert(client_id, "the client did not start")
  assert(vim.lsp.buf_attach_client(bufnr, client_id), "the buffer was not attached")
  local client = vim.lsp.get_client_by_id(client_id)

  wait_for("diagnostics", function() return #vim.diagnostic.get(bufnr) > 0 end)
  results.type_error = diagnostics(bufnr)

  cursor_on(7, "area", 1)
  local hover = ask(bufnr, "textDocument/hover")
  results.hover_function = hover and hover.contents.value
  cursor_on(8, "range", 2)
  hover = ask(bufnr, "textDocument/hover")
  results.hover_range = hover and hover.contents.value

  local labels = {}
  for _, item in ipairs(ask(bufnr, "textDocument/completion") or {}) do table.insert(labels, item.label) end
  results.completion = labels

  local symbols = {}
  for _, s in ipairs(ask(bufnr, "textDocument/documentSymbol", {textDocument = vim.lsp.util.make_text_document_params()}) or {}) do
    table.insert(symbols, {name = s.name, kind = s.kind, detail = s.detail,
                           line = s.range.start.line, end_line = s.range["end"].line})
  end
  results.symbols = symbols

  -- Jump to a definition the way a user does, from a use after the emoji.
  cursor_on(7, "Point", 2)
  local before = vim.api.nvim_win_get_cursor(0)
  vim.lsp.buf.definition()
  wait_for("the jump", function()
    local now = vim.api.nvim_win_get_cursor(0)
    return now[1] ~= before[1] or now[2] ~= before[2]
  end)
  results.definition_cursor = vim.api.nvim_win_get_cursor(0)

  -- Fix the error; the diagnostic goes away.
  vim.api.nvim_buf_set_lines(bufnr, 6, 7, true, {fixed_line})
  wait_for("the diagnostic to clear", function() return #vim.diagnostic.get(bufnr) == 0 end)
  results.after_fix = diagnostics(bufnr)

  vim.lsp.stop_client(client_id)
  wait_for("the server to exit", function() return exit_code ~= nil end)
  results.exit_code = exit_code
  results.exit_signal = exit_signal
  results.log_path = vim.lsp.get_log_path()
end

local ok, err = pcall(session)
if not ok then results.error = tostring(err) end
local file = io.open(result_path, "w")
file:write(vim.fn.json_encode(results))
file:close()
vim.cmd(ok and "qall!" or "cquit! 2")
