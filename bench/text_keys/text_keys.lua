-- Text keys read from a file (its path the first argument), one a line:
-- the first half stored in a table, each looked up, the second half asked
-- for, absent.

local lines = {}
for line in io.lines(arg[1]) do
    lines[#lines + 1] = line
end
local n = #lines // 2
local m, size = {}, 0
for i = 1, n do
    if m[lines[i]] == nil then size = size + 1 end
    m[lines[i]] = i - 1
end
local found, absent = 0, 0
for i = 1, n do
    if m[lines[i]] == i - 1 then found = found + 1 end
end
for i = n + 1, 2 * n do
    if m[lines[i]] == nil then absent = absent + 1 end
end
print(size, found, absent)
