-- String splitting and searching: a 5 MB text of 100,000 lines is built in
-- blocks, split into lines and every line into words, searched for a few
-- patterns and has one word replaced throughout.

local names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}

local function digits(n)
    if n < 10 then
        return names[n + 1]
    end
    return digits(n // 10) .. names[n % 10 + 1]
end

local function build_text(lines)
    local text = ""
    local block = ""
    local i = 0
    while i < lines do
        block = block .. "line " .. digits(i) .. " alpha beta gamma delta " .. digits(i % 97) .. " epsilon zeta\n"
        if i % 100 == 99 then
            text = text .. block
            block = ""
        end
        i = i + 1
    end
    return text .. block
end

-- Pieces between separators, empty ones included (a plain search, no patterns).
local function split(s, sep)
    local parts = {}
    local start = 1
    while true do
        local at = string.find(s, sep, start, true)
        if not at then
            parts[#parts + 1] = string.sub(s, start)
            return parts
        end
        parts[#parts + 1] = string.sub(s, start, at - 1)
        start = at + #sep
    end
end

local function index_of(s, pattern)
    local at = string.find(s, pattern, 1, true)
    return at and at - 1 or -1
end

local function replace(s, old, new)
    local escaped = string.gsub(old, "%p", "%%%0")
    return (string.gsub(s, escaped, (string.gsub(new, "%%", "%%%%"))))
end

local function main()
    local text = build_text(100000)
    local lines = split(text, "\n")
    local words = 0
    local long_words = 0
    local i = 1
    local n = #lines
    while i <= n do
        local parts = split(lines[i], " ")
        words = words + #parts
        local j = 1
        while j <= #parts do
            if #parts[j] > 4 then
                long_words = long_words + 1
            end
            j = j + 1
        end
        i = i + 1
    end
    local found = index_of(text, "line 99999 ") + index_of(text, "gamma delta 96 ") + index_of(text, "omega")
    local replaced = replace(text, "gamma", "GAMMA-RAY")
    print(#text, n, words, long_words, found, #replaced, index_of(replaced, "GAMMA-RAY delta 5 "))
end

main()
