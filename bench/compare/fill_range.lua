-- Float stores into a table in a numeric for loop inside a function taking
-- the table as a parameter: ten rounds of xs[i + 1] = i / 3.0 over a million
-- elements, then the sum.

local function fill(xs, n)
    for i = 0, n - 1 do
        xs[i + 1] = i / 3.0
    end
end

-- Rounded to the nearest integer, halves away from zero.
local function to_int(x)
    if x < 0 then return -math.floor(-x + 0.5) end
    return math.floor(x + 0.5)
end

local function main()
    local n = 1000000
    local xs = {}
    for i = 1, n do xs[i] = 0.0 end
    for round = 1, 10 do
        fill(xs, n)
    end
    local s = 0.0
    for i = 1, n do
        s = s + xs[i]
    end
    print(to_int(s))
end

main()
