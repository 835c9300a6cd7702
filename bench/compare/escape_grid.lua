-- Escape times of the Mandelbrot set over a grid, the shape of every plotting
-- or simulation program: a function holding a Float while loop with locals
-- in its body, called once per point of the grid. 600 x 400 points of
-- [-2, 1] x [-1, 1], at most 32 rounds each; the sum of the escape times.

local function escape(cx, cy, limit)
    local x = 0.0
    local y = 0.0
    local n = 0
    while n < limit do
        local x2 = x * x
        local y2 = y * y
        if x2 + y2 > 4.0 then
            return n
        end
        local xy = x * y
        x = x2 - y2 + cx
        y = xy + xy + cy
        n = n + 1
    end
    return n
end

local function main()
    local width = 600
    local height = 400
    local total = 0
    for py = 0, height - 1 do
        local cy = py * 2.0 / height - 1.0
        for px = 0, width - 1 do
            local cx = px * 3.0 / width - 2.0
            total = total + escape(cx, cy, 32)
        end
    end
    print(total)
end

main()
