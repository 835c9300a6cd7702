-- A game of life as the docs teach a grid: a flat table of W * H cells,
-- W and H top-level locals, a step function of nested numeric for loops
-- that counts each cell's neighbours inside the grid with
-- `if cells[idx + 1] == 1`. 120 x 90 cells, 60 steps from a seeded random
-- start; the live cells after every tenth step. Cell i of the Orlith twin is
-- cells[i + 1].

local W = 120
local H = 90
local STEPS = 60

local function step(cells, next)
    for y = 0, H - 1 do
        for x = 0, W - 1 do
            local n = 0
            for dy = -1, 1 do
                for dx = -1, 1 do
                    local yy = y + dy
                    local xx = x + dx
                    if yy >= 0 and yy < H and xx >= 0 and xx < W then
                        local idx = yy * W + xx
                        if cells[idx + 1] == 1 then
                            n = n + 1
                        end
                    end
                end
            end
            local idx = y * W + x
            if cells[idx + 1] == 1 then
                n = n - 1
                if n == 2 or n == 3 then
                    next[idx + 1] = 1
                else
                    next[idx + 1] = 0
                end
            elseif n == 3 then
                next[idx + 1] = 1
            else
                next[idx + 1] = 0
            end
        end
    end
end

local function alive(cells)
    local count = 0
    for i = 0, W * H - 1 do
        if cells[i + 1] == 1 then
            count = count + 1
        end
    end
    return count
end

local function main()
    local cells = {}
    local next = {}
    for i = 1, W * H do
        cells[i] = 0
        next[i] = 0
    end
    local seed = 42
    for i = 0, W * H - 1 do
        seed = (seed * 1103515245 + 12345) % 2147483648
        if (seed // 65536) % 3 == 0 then
            cells[i + 1] = 1
        end
    end
    for s = 0, STEPS - 1 do
        step(cells, next)
        cells, next = next, cells
        if (s + 1) % 10 == 0 then
            print(s + 1, alive(cells))
        end
    end
end

main()
