-- Map insert and lookup: 100,000 integer keys inserted, then every key looked
-- up five times and as many absent keys tested.

local function main()
    local m = {}
    local count = 0
    local n = 100000
    local i = 0
    while i < n do
        if m[i * 7] == nil then count = count + 1 end
        m[i * 7] = i
        i = i + 1
    end
    local sum = 0
    local found = 0
    local pass = 0
    while pass < 5 do
        i = 0
        while i < n do
            sum = sum + m[i * 7]
            if m[i * 7 + 1] ~= nil then
                found = found + 1
            end
            i = i + 1
        end
        pass = pass + 1
    end
    print(sum, found, count)
end

main()
