-- The same matrix product in Lua: flat tables, each step a function taking
-- the tables as parameters, numeric for loops.

local function fill(a, b, n)
    for i = 0, n - 1 do
        for j = 0, n - 1 do
            a[i * n + j + 1] = (i + j) % 7 + 0.0
            b[i * n + j + 1] = (i * j) % 5 + 0.0
        end
    end
end

local function multiply(a, b, c, n)
    for i = 0, n - 1 do
        for j = 0, n - 1 do
            local sum = 0.0
            for k = 0, n - 1 do
                sum = sum + a[i * n + k + 1] * b[k * n + j + 1]
            end
            c[i * n + j + 1] = sum
        end
    end
end

local function trace(c, n)
    local t = 0.0
    for i = 0, n - 1 do
        t = t + c[i * n + i + 1]
    end
    return t
end

local function main()
    local n = 200
    local a, b, c = {}, {}, {}
    for i = 1, n * n do
        a[i] = 0.0
        b[i] = 0.0
        c[i] = 0.0
    end
    fill(a, b, n)
    multiply(a, b, c, n)
    print(string.format("%d", trace(c, n)))
end

main()
