#!/usr/bin/env python3
"""Runs the neovim set-up that docs/tools.md gives, as a user's init.lua,
with `orlith` found on PATH: opening two .ol files of a project starts one
language server rooted at the project's folder, attaches both buffers and
shows the server's diagnostics."""
import argparse
import json
import os
import re
import shutil
import sys
import tempfile

from headless_neovim import find_neovim, run_session

# Opens the files, waits for what the editor shows and records it.
DRIVER = r"""
local result = {}
local function record()
  local out = io.open(os.getenv("ORLITH_SNIPPET_RESULT"), "w")
  out:write(vim.fn.json_encode(result))
  out:close()
  vim.cmd("qa!")
end
local ok, err = pcall(function()
  local project = os.getenv("ORLITH_SNIPPET_PROJECT")
  vim.cmd("edit " .. vim.fn.fnameescape(project .. "/src/main.ol"))
  result.filetype = vim.bo.filetype
  vim.wait(15000, function() return #vim.diagnostic.get(0) > 0 end, 20)
  result.diagnostics = #vim.diagnostic.get(0)
  vim.cmd("edit " .. vim.fn.fnameescape(project .. "/src/other.ol"))
  vim.wait(15000, function() return #vim.lsp.buf_get_clients(0) > 0 end, 20)
  result.other_attached = #vim.lsp.buf_get_clients(0)
  result.clients = {}
  for _, client in ipairs(vim.lsp.get_active_clients()) do
    table.insert(result.clients, { name = client.name, root = client.config.root_dir })
  end
end)
if not ok then result.error = tostring(err) end
record()
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--document", required=True)
    parser.add_argument("--nvim", default="nvim")
    args = parser.parse_args()
    nvim = find_neovim(args.nvim)
    if nvim is None:
        return 1
    with open(args.document, encoding="utf-8") as f:
        blocks = re.findall(r"^```lua\n(.*?)^```$", f.read(), re.S | re.M)
    if len(blocks) != 1:
        print(f"{args.document}: expected one lua block, found {len(blocks)}", file=sys.stderr)
        return 1

    root = tempfile.mkdtemp(prefix="orlith snippet+")
    try:
        project = os.path.join(root, "my app")
        home = os.path.join(root, "home")
        bin_dir = os.path.join(root, "bin")
        os.makedirs(os.path.join(project, "src"))
        os.makedirs(home)
        os.makedirs(bin_dir)
        os.symlink(os.path.abspath(args.orlith), os.path.join(bin_dir, "orlith"))
        with open(os.path.join(project, "orlith.toml"), "w", encoding="utf-8") as f:
            f.write('[package]\nname = "app"\nversion = "0.1.0"\nentrypoint = "src/main.ol"\n')
        with open(os.path.join(project, "src", "main.ol"), "w", encoding="utf-8") as f:
            f.write('let n: Int = "text"\n')
        with open(os.path.join(project, "src", "other.ol"), "w", encoding="utf-8") as f:
            f.write("let m = 1\n")
        init = os.path.join(root, "init.lua")
        with open(init, "w", encoding="utf-8") as f:
            f.write(blocks[0])
        driver = os.path.join(root, "driver.lua")
        with open(driver, "w", encoding="utf-8") as f:
            f.write(DRIVER)
        result_path = os.path.join(root, "result.json")
        env = {key: value for key, value in os.environ.items() if not key.startswith(("XDG_", "NVIM", "VIM"))}
        env.update(HOME=home, PATH=bin_dir + os.pathsep + env.get("PATH", ""),
                   ORLITH_SNIPPET_PROJECT=project, ORLITH_SNIPPET_RESULT=result_path)
        # The editor starts in another folder, so the root comes from the manifest.
        result = run_session([nvim, "--headless", "-u", init, "-c", "luafile " + driver.replace(" ", "\\ ")],
                             home, env, result_path)
        if result is None:
            return 1
        print(json.dumps(result, indent=1))
        expected = {"filetype": "orlith", "diagnostics": 1, "other_attached": 1,
                    "clients": [{"name": "orlith", "root": project}]}
        if result != expected:
            print("expected:", json.dumps(expected, indent=1), file=sys.stderr)
            return 1
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
