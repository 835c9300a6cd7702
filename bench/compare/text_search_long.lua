-- Searching a text for longer patterns: a 4.5 MB text of 100,000 lines
-- searched 20 times for each of five patterns of 13 to 93 bytes (found at the
-- end, or not at all), some starting with a letter found every few bytes.

-- Plain searches (no patterns), offsets from 0 and -1 for none, as Orlith's.
local function index_of(s, part)
    local at = string.find(s, part, 1, true)
    return at and at - 1 or -1
end

local function contains(s, part)
    return string.find(s, part, 1, true) ~= nil
end

local function main()
    local block = ""
    for i = 0, 999 do
        block = block .. "line " .. tostring(i) .. " alpha beta gamma delta " .. tostring(i % 97) .. " epsilon zeta\n"
    end
    local text = string.rep(block, 100) .. "the end\n"
    local long = string.rep("alpha beta gamma delta ", 4) .. "x"
    local total = 0
    for _ = 1, 20 do
        total = total + index_of(text, "zeta\nthe end") + index_of(text, "epsilon zeta!")
        if contains(text, "zeta\nline 999 alpha beta gamma delta 29 epsilon zeta\nthe end") then
            total = total + 1
        end
        total = total + index_of(text, "alpha beta gamma delta 5 epsilon zeta\nline 0 ")
        if contains(text, long) then
            total = total + 1000
        end
    end
    print(#text, total)
end

main()
