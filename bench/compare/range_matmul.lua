-- The same matrix product in Lua: flat tables, numeric for loops.

local function main()
    local n = 160
    local a, b, c = {}, {}, {}
    for i = 0, n - 1 do
        for j = 0, n - 1 do
            a[i * n + j + 1] = (i + j) % 7 + 0.0
            b[i * n + j + 1] = (i * j) % 5 + 0.0
            c[i * n + j + 1] = 0.0
        end
    end
    for i = 0, n - 1 do
        for j = 0, n - 1 do
            local sum = 0.0
            for k = 0, n - 1 do
                sum = sum + a[i * n + k + 1] * b[k * n + j + 1]
            end
            c[i * n + j + 1] = sum
        end
    end
    local trace = 0.0
    for i = 0, n - 1 do
        trace = trace + c[i * n + i + 1]
    end
    print(trace)
end

main()
