-- Recursive tree build and walk: complete trees of depth 8 with four
-- children per node, held in lists of records, built and summed ten times.

local function build(depth, seed)
    local node = {value = seed % 1000, children = {}}
    if depth > 0 then
        local i = 0
        while i < 4 do
            local children = node.children
            children[#children + 1] = build(depth - 1, seed * 4 + i)
            i = i + 1
        end
    end
    return node
end

local function walk(node)
    local sum = node.value
    local kids = node.children
    local i = 1
    local n = #kids
    while i <= n do
        sum = sum + walk(kids[i])
        i = i + 1
    end
    return sum
end

local function main()
    local total = 0
    local round = 0
    while round < 10 do
        local tree = build(8, round)
        total = total + walk(tree)
        round = round + 1
    end
    print(total)
end

main()
