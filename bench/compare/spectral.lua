-- Spectral norm: ten rounds of multiplying a 250-element list of floats by
-- the infinite matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1) and its
-- transpose, then the norm printed in units of 1e-9.

local function eval_a(i, j)
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)
end

local function times(v, out, n)
    local i = 0
    while i < n do
        local sum = 0.0
        local j = 0
        while j < n do
            sum = sum + eval_a(i, j) * v[j + 1]
            j = j + 1
        end
        out[i + 1] = sum
        i = i + 1
    end
end

local function times_transposed(v, out, n)
    local i = 0
    while i < n do
        local sum = 0.0
        local j = 0
        while j < n do
            sum = sum + eval_a(j, i) * v[j + 1]
            j = j + 1
        end
        out[i + 1] = sum
        i = i + 1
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
    local u = {}
    local v = {}
    local tmp = {}
    local i = 0
    while i < n do
        table.insert(u, 1.0)
        table.insert(v, 0.0)
        table.insert(tmp, 0.0)
        i = i + 1
    end
    i = 0
    while i < 10 do
        times_both(u, v, tmp, n)
        times_both(v, u, tmp, n)
        i = i + 1
    end
    local vbv = 0.0
    local vv = 0.0
    i = 0
    while i < n do
        vbv = vbv + u[i + 1] * v[i + 1]
        vv = vv + v[i + 1] * v[i + 1]
        i = i + 1
    end
    print(to_int(math.sqrt(vbv / vv) * 1000000000.0))
end

main()
