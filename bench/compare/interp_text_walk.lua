-- Text walk: the vowels of a 5.6 MB text, character by character
local text = string.rep("The quick brown fox jumps over the lazy dog. ", 125000)
local n = 0
for i = 1, #text do
    local ch = string.sub(text, i, i)
    if ch == "a" or ch == "e" or ch == "i" or ch == "o" or ch == "u" then
        n = n + 1
    end
end
print(#text, n)
