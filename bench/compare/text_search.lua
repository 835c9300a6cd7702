-- Searching a text for short patterns: a 4.5 MB text of 100,000 lines
-- searched 40 times for each of five patterns of 1 to 8 bytes (found at the
-- end, or not at all), then split into lines and one word replaced throughout.

-- Plain searches (no patterns), offsets from 0 and -1 for none, as Orlith's.
local function index_of(s, part)
    local at = string.find(s, part, 1, true)
    return at and at - 1 or -1
end

local function contains(s, part)
    return string.find(s, part, 1, true) ~= nil
end

local function split_count(s, sep)
    local count = 1
    local start = 1
    while true do
        local at = string.find(s, sep, start, true)
        if not at then
            return count
        end
        count = count + 1
        start = at + #sep
    end
end

local function replace(s, old, new)
    local out = {}
    local start = 1
    while true do
        local at = string.find(s, old, start, true)
        if not at then
            out[#out + 1] = string.sub(s, start)
            return table.concat(out)
        end
        out[#out + 1] = string.sub(s, start, at - 1)
        out[#out + 1] = new
        start = at + #old
    end
end

local function main()
    local block = ""
    for i = 0, 999 do
        block = block .. "line " .. tostring(i) .. " alpha beta gamma delta " .. tostring(i % 97) .. " epsilon zeta\n"
    end
    local text = string.rep(block, 100) .. "the end\n"
    local total = 0
    for _ = 1, 40 do
        total = total + index_of(text, "the end") + index_of(text, "omega")
        if contains(text, "zeta\nthe") or contains(text, "!") then
            total = total + 1
        end
        total = total + index_of(text, "delta 5 ")
    end
    print(#text, total, split_count(text, "\n"), #replace(text, "gamma", "GAMMA-RAY"))
end

main()
