-- A float sum in a numeric for loop inside a function: ten million rounds of
-- s = s + 1.0 / (i + 1), printed in units of 1e-6.

local function harmonic(n)
    local s = 0.0
    for i = 0, n - 1 do
        s = s + 1.0 / (i + 1)
    end
    return s
end

-- Rounded to the nearest integer, halves away from zero.
local function to_int(x)
    if x < 0 then return -math.floor(-x + 0.5) end
    return math.floor(x + 0.5)
end

print(to_int(harmonic(10000000) * 1000000.0))
