-- N-body simulation: the Sun and the four giant planets, 100,000 steps of
-- 0.01 days, with the energy printed before and after (in units of 1e-9).
-- Every body is a table of number fields; the pair loop reads and writes them.

local function body(x, y, z, vx, vy, vz, mass)
    return {x = x, y = y, z = z, vx = vx, vy = vy, vz = vz, mass = mass}
end

local function advance(bodies, dt)
    local n = #bodies
    local i = 0
    while i < n do
        local bi = bodies[i + 1]
        local j = i + 1
        while j < n do
            local bj = bodies[j + 1]
            local dx = bi.x - bj.x
            local dy = bi.y - bj.y
            local dz = bi.z - bj.z
            local d2 = dx * dx + dy * dy + dz * dz
            local mag = dt / (d2 * math.sqrt(d2))
            local mi = bi.mass * mag
            local mj = bj.mass * mag
            bi.vx = bi.vx - dx * mj
            bi.vy = bi.vy - dy * mj
            bi.vz = bi.vz - dz * mj
            bj.vx = bj.vx + dx * mi
            bj.vy = bj.vy + dy * mi
            bj.vz = bj.vz + dz * mi
            j = j + 1
        end
        i = i + 1
    end
    i = 0
    while i < n do
        local b = bodies[i + 1]
        b.x = b.x + dt * b.vx
        b.y = b.y + dt * b.vy
        b.z = b.z + dt * b.vz
        i = i + 1
    end
end

local function energy(bodies)
    local n = #bodies
    local e = 0.0
    local i = 0
    while i < n do
        local bi = bodies[i + 1]
        e = e + 0.5 * bi.mass * (bi.vx * bi.vx + bi.vy * bi.vy + bi.vz * bi.vz)
        local j = i + 1
        while j < n do
            local bj = bodies[j + 1]
            local dx = bi.x - bj.x
            local dy = bi.y - bj.y
            local dz = bi.z - bj.z
            e = e - bi.mass * bj.mass / math.sqrt(dx * dx + dy * dy + dz * dz)
            j = j + 1
        end
        i = i + 1
    end
    return e
end

local function offset_momentum(bodies, solar_mass)
    local px = 0.0
    local py = 0.0
    local pz = 0.0
    local n = #bodies
    local i = 0
    while i < n do
        local b = bodies[i + 1]
        px = px + b.vx * b.mass
        py = py + b.vy * b.mass
        pz = pz + b.vz * b.mass
        i = i + 1
    end
    local sun = bodies[1]
    sun.vx = -px / solar_mass
    sun.vy = -py / solar_mass
    sun.vz = -pz / solar_mass
end

-- Rounded to the nearest integer, halves away from zero.
local function to_int(x)
    if x < 0 then return -math.floor(-x + 0.5) end
    return math.floor(x + 0.5)
end

local function main()
    local pi = 3.141592653589793
    local solar_mass = 4.0 * pi * pi
    local days = 365.24
    local bodies = {}
    table.insert(bodies, body(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, solar_mass))
    table.insert(bodies, body(4.84143144246472090, -1.16032004402742839, -0.103622044471123109, 0.00166007664274403694 * days, 0.00769901118419740425 * days, -0.0000690460016972063023 * days, 0.000954791938424326609 * solar_mass))
    table.insert(bodies, body(8.34336671824457987, 4.12479856412430479, -0.403523417114321381, -0.00276742510726862411 * days, 0.00499852801234917238 * days, 0.0000230417297573763929 * days, 0.000285885980666130812 * solar_mass))
    table.insert(bodies, body(12.8943695621391310, -15.1111514016986312, -0.223307578892655734, 0.00296460137564761618 * days, 0.00237847173959480950 * days, -0.0000296589568540237556 * days, 0.0000436624404335156298 * solar_mass))
    table.insert(bodies, body(15.3796971148509165, -25.9193146099879641, 0.179258772950371181, 0.00268067772490389322 * days, 0.00162824170038242295 * days, -0.0000951592254519715870 * days, 0.0000515138902046611451 * solar_mass))
    offset_momentum(bodies, solar_mass)
    local before = energy(bodies)
    local step = 0
    while step < 100000 do
        advance(bodies, 0.01)
        step = step + 1
    end
    print(to_int(before * 1000000000.0), to_int(energy(bodies) * 1000000000.0))
end

main()
