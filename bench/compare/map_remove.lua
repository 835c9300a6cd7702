-- Map removal: a 60,000-key table of integers and one of booleans filled,
-- read, then half the keys of each removed by assigning nil.

local function main()
    local n = 60000
    local counts = {}
    local seen = {}
    local ncounts, nseen = 0, 0
    local i = 0
    while i < n do
        if counts[i * 3] == nil then ncounts = ncounts + 1 end
        counts[i * 3] = i
        if seen[i] == nil then nseen = nseen + 1 end
        seen[i] = i % 2 == 0
        i = i + 1
    end
    local sum = 0
    local evens = 0
    i = 0
    while i < n do
        sum = sum + counts[i * 3]
        if seen[i] then evens = evens + 1 end
        i = i + 1
    end
    i = 0
    while i < n do
        if counts[i * 3] ~= nil then ncounts = ncounts - 1 end
        counts[i * 3] = nil
        if seen[i + 1] ~= nil then nseen = nseen - 1 end
        seen[i + 1] = nil
        i = i + 2
    end
    local left = 0
    for k, _ in pairs(counts) do
        left = left + k
    end
    print(sum, evens, ncounts, nseen, left, counts[3] ~= nil, seen[1] ~= nil)
end

main()
