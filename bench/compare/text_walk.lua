-- A 5.4 MB text (120,000 sentences of 45 bytes), then walked one character
-- at a time with string.sub(s, i, i), counting vowels.

local function main()
    local text = string.rep("the quick brown fox jumps over the lazy dog. ", 120000)
    local sub = string.sub
    local vowels = 0
    for i = 1, #text do
        local ch = sub(text, i, i)
        if ch == "a" or ch == "e" or ch == "i" or ch == "o" or ch == "u" then
            vowels = vowels + 1
        end
    end
    print(#text, vowels)
end

main()
