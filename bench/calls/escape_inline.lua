-- compare/escape_grid.lua with the body of escape written where it is called:
-- the same work without the 240,000 calls (bench/call_cost.py).

local function main()
    local width = 600
    local height = 400
    local total = 0
    for py = 0, height - 1 do
        local cy = py * 2.0 / height - 1.0
        for px = 0, width - 1 do
            local cx = px * 3.0 / width - 2.0
            local limit = 32
            local x = 0.0
            local y = 0.0
            local n = 0
            while n < limit do
                local x2 = x * x
                local y2 = y * y
                if x2 + y2 > 4.0 then
                    break
                end
                local xy = x * y
                x = x2 - y2 + cx
                y = xy + xy + cy
                n = n + 1
            end
            total = total + n
        end
    end
    print(total)
end

main()
