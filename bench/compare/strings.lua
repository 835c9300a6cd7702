-- String building: 100,000 lines of 20 two-character pieces each, joined by
-- concatenation, and their lengths summed.

local function build_line(pieces)
    local line = ""
    local j = 0
    while j < pieces do
        line = line .. "ab"
        j = j + 1
    end
    return line
end

local function main()
    local total = 0
    local i = 0
    while i < 100000 do
        local line = build_line(20)
        total = total + #line
        i = i + 1
    end
    print(total)
end

main()
