-- A list of 2,000,000 Ints walked ten times with ipairs, summing.

local function main()
    local n = 2000000
    local xs = {}
    for i = 0, n - 1 do
        xs[i + 1] = i % 1000
    end
    local sum = 0
    for pass = 1, 10 do
        for _, x in ipairs(xs) do
            sum = sum + x
        end
    end
    print(sum)
end

main()
