-- Ten million iterations of an integer loop in locals.

local function main()
    local sum = 0
    local i = 0
    while i < 10000000 do
        sum = sum + i % 7
        i = i + 1
    end
    print(sum)
end

main()
