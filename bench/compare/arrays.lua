-- Array push and index: one million pushes, then three passes reading every
-- element by index.

local function main()
    local xs = {}
    local i = 0
    while i < 1000000 do
        table.insert(xs, i * 3)
        i = i + 1
    end
    local n = #xs
    local sum = 0
    local pass = 0
    while pass < 3 do
        i = 0
        while i < n do
            sum = sum + xs[i + 1]
            i = i + 1
        end
        pass = pass + 1
    end
    print(sum)
end

main()
