-- Word counting: 4,000 lines of 100 words drawn from 30,000 distinct ones
-- (2 to 10 letters), each line made, its words taken between blanks and
-- every word counted in a table; then the most frequent word is found.

local syllables = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "pa"}

local function word(n)
    local w = syllables[n % 10 + 1]
    local k = n // 10
    while k > 0 do
        w = w .. syllables[k % 10 + 1]
        k = k // 10
    end
    return w
end

local function main()
    local counts = {}
    local order = {}
    local x = 12345
    local n = 0
    for _ = 1, 4000 do
        local line = ""
        for _ = 1, 100 do
            x = (x * 1103515245 + 12345) % 2147483648
            line = line .. word(x // 65536 % 30000) .. " "
        end
        for w in string.gmatch(line, "[^ ]+") do
            local c = counts[w]
            if c then
                counts[w] = c + 1
            else
                counts[w] = 1
                order[#order + 1] = w
            end
            n = n + 1
        end
    end
    local best, most = "", 0
    for i = 1, #order do
        if counts[order[i]] > most then
            most = counts[order[i]]
            best = order[i]
        end
    end
    print(n, #order, best, most, counts[word(0)], counts[word(29999)])
end

main()
