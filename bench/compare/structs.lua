-- Struct field access and method calls: one million rounds of method calls
-- that read and write the fields of small structs.

local Vec2 = {}
Vec2.__index = Vec2

function Vec2.new(x, y)
    return setmetatable({x = x, y = y}, Vec2)
end

function Vec2:dot(b)
    return self.x * b.x + self.y * b.y
end

function Vec2:shift(dx, dy)
    self.x = self.x + dx
    self.y = self.y + dy
end

local Counter = {}
Counter.__index = Counter

function Counter.new(count, steps)
    return setmetatable({count = count, steps = steps}, Counter)
end

function Counter:bump(by)
    self.count = (self.count + by) % 1000003
    self.steps = self.steps + 1
end

local function main()
    local p = Vec2.new(1, 2)
    local q = Vec2.new(3, 4)
    local c = Counter.new(0, 0)
    local i = 0
    while i < 1000000 do
        c:bump(p:dot(q))
        p:shift(1, 1)
        i = i + 1
    end
    print(c.count, c.steps, p.x, p.y)
end

main()
