-- Spectral norm with numeric for loops in functions taking the tables as
-- parameters: ten rounds of multiplying a 250-element table of floats by the
-- infinite matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1) and its
-- transpose, then the norm printed in units of 1e-9.

local function eval_a(i, j)
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)
end

local function times(v, out, n)
    for i = 0, n - 1 do
        local sum = 0.0
        for j = 0, n - 1 do
            sum = sum + eval_a(i, j) * v[j + 1]
        end
        out[i + 1] = sum
    end
end

local function times_transposed(v, out, n)
    for i = 0, n - 1 do
        local sum = 0.0
        for j = 0, n - 1 do
            sum = sum + eval_a(j, i) * v[j + 1]
        end
        out[i + 1] = sum
    end
end

local function times_both(v, out, tmp, n)
    times(v, tmp, n)
    times_transposed(tmp, out, n)
end

-- Rounded to the nearest integer, halves away from zero.
local function to_int(x)
    if x < 0 then return -math.floor(-x + 0.5) end
    return math.floor(x + 0.5)
end

local function main()
    local n = 250
    local u, v, tmp = {}, {}, {}
    for i = 1, n do
        u[i] = 1.0
        v[i] = 0.0
        tmp[i] = 0.0
    end
    for round = 1, 10 do
        times_both(u, v, tmp, n)
        times_both(v, u, tmp, n)
    end
    local vbv = 0.0
    local vv = 0.0
    for i = 1, n do
        vbv = vbv + u[i] * v[i]
        vv = vv + v[i] * v[i]
    end
    print(to_int(math.sqrt(vbv / vv) * 1000000000.0))
end

main()
