-- JSON parse and query: a 5 MB document of 45,000 records is built in blocks,
-- then checked and queried by path four times; every query reads the whole
-- document again (a JSON reader written in Lua: Lua has none of its own).

local names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}

local function digits(n)
    if n < 10 then
        return names[n + 1]
    end
    return digits(n // 10) .. names[n % 10 + 1]
end

local function record(i)
    return "{\"id\": " .. digits(i) .. ", \"name\": \"item " .. digits(i) .. "\", \"tags\": [\"red\", \"blue\"], \"active\": true, \"note\": null, \"price\": {\"units\": " .. digits(i % 1000) .. ", \"cents\": " .. digits(i % 100) .. "}}"
end

local function build_document(records)
    local doc = "{\"count\": " .. digits(records) .. ", \"items\": ["
    local block = ""
    local i = 0
    while i < records do
        if i > 0 then
            block = block .. ",\n"
        end
        block = block .. record(i)
        if i % 100 == 99 then
            doc = doc .. block
            block = ""
        end
        i = i + 1
    end
    return doc .. block .. "]}"
end

-- A recursive-descent reader: objects become tables, arrays tables with
-- an n field, null a unique value. Errors are raised with error().
local null = {}
local escapes = {['"'] = '"', ["\\"] = "\\", ["/"] = "/", b = "\b", f = "\f", n = "\n", r = "\r", t = "\t"}
local find, sub, byte = string.find, string.sub, string.byte

local function skip(s, pos)
    local _, last = find(s, "^[ \t\r\n]*", pos)
    return last + 1
end

local read_value

local function read_string(s, pos)
    local parts = {}
    local start = pos + 1
    while true do
        local at = find(s, '["\\]', start)
        if not at then error("unterminated string") end
        parts[#parts + 1] = sub(s, start, at - 1)
        if byte(s, at) == 34 then
            return table.concat(parts), at + 1
        end
        local e = sub(s, at + 1, at + 1)
        if e == "u" then
            local code = tonumber(sub(s, at + 2, at + 5), 16)
            if not code then error("bad escape") end
            parts[#parts + 1] = utf8.char(code)
            start = at + 6
        else
            local c = escapes[e]
            if not c then error("bad escape") end
            parts[#parts + 1] = c
            start = at + 2
        end
    end
end

function read_value(s, pos)
    pos = skip(s, pos)
    local c = byte(s, pos)
    if c == 123 then  -- {
        local object = {}
        pos = skip(s, pos + 1)
        if byte(s, pos) == 125 then return object, pos + 1 end
        while true do
            if byte(s, pos) ~= 34 then error("expected a key") end
            local key
            key, pos = read_string(s, pos)
            pos = skip(s, pos)
            if byte(s, pos) ~= 58 then error("expected ':'") end
            object[key], pos = read_value(s, pos + 1)
            pos = skip(s, pos)
            c = byte(s, pos)
            if c == 125 then return object, pos + 1 end
            if c ~= 44 then error("expected ',' or '}'") end
            pos = skip(s, pos + 1)
        end
    elseif c == 91 then  -- [
        local array = {n = 0}
        pos = skip(s, pos + 1)
        if byte(s, pos) == 93 then return array, pos + 1 end
        while true do
            local n = array.n + 1
            array[n], pos = read_value(s, pos)
            array.n = n
            pos = skip(s, pos)
            c = byte(s, pos)
            if c == 93 then return array, pos + 1 end
            if c ~= 44 then error("expected ',' or ']'") end
            pos = pos + 1
        end
    elseif c == 34 then
        return read_string(s, pos)
    elseif find(s, "^true", pos) then
        return true, pos + 4
    elseif find(s, "^false", pos) then
        return false, pos + 5
    elseif find(s, "^null", pos) then
        return null, pos + 4
    else
        local first, last = find(s, "^-?%d+%.?%d*[eE]?[-+]?%d*", pos)
        if not first then error("unexpected character") end
        return tonumber(sub(s, first, last)), last + 1
    end
end

local function parse(s)
    local value, pos = read_value(s, 1)
    if skip(s, pos) <= #s then error("trailing text") end
    return value
end

local function main()
    local doc = build_document(45000)
    local valid = pcall(parse, doc)
    local id = parse(doc).items[12345 + 1].id
    local name = parse(doc).items[44444 + 1].name
    local units = parse(doc).items[31337 + 1].price.units
    print(#doc, valid, math.tointeger(id), name, math.tointeger(units))
end

main()
