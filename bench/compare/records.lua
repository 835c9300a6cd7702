-- Record parsing: a text of 200,000 records "k<id>=<value>;" (the first key
-- spelled with an "é", so the text is not ASCII) is built in blocks, then
-- read one character at a time by index: the records are counted and their
-- values summed. Lua indexes bytes; the "é" falls in a key, which is skipped.

local names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}

local function digits(n)
    if n < 10 then
        return names[n + 1]
    end
    return digits(n // 10) .. names[n % 10 + 1]
end

local function build_text(records)
    local text = "é"
    local block = ""
    local i = 0
    while i < records do
        block = block .. "k" .. digits(i) .. "=" .. digits(i % 1000) .. ";"
        if i % 1000 == 999 then
            text = text .. block
            block = ""
        end
        i = i + 1
    end
    return text .. block
end

local function main()
    local text = build_text(200000)
    local digit_of = {["0"] = 0, ["1"] = 1, ["2"] = 2, ["3"] = 3, ["4"] = 4,
                      ["5"] = 5, ["6"] = 6, ["7"] = 7, ["8"] = 8, ["9"] = 9}
    local count = 0
    local total = 0
    local value = 0
    local in_value = false
    local n = #text
    local i = 1
    while i <= n do
        local c = text:sub(i, i)
        if c == ";" then
            total = total + value
            count = count + 1
            value = 0
            in_value = false
        elseif c == "=" then
            in_value = true
        elseif in_value then
            value = value * 10 + digit_of[c]
        end
        i = i + 1
    end
    print(count, total)
end

main()
