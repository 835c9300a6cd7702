# N-body simulation: the Sun and the four giant planets, 100,000 steps of
# 0.01 days, with the energy printed before and after (in units of 1e-9).
# Every body is a struct of Float fields; the pair loop reads and writes them.

struct Body:
    x: Float
    y: Float
    z: Float
    vx: Float
    vy: Float
    vz: Float
    mass: Float

fn advance(bodies: List[Body], dt: Float):
    let n = len(bodies)
    let i = 0
    while i < n:
        let bi = bodies[i]
        let j = i + 1
        while j < n:
            let bj = bodies[j]
            let dx = bi.x - bj.x
            let dy = bi.y - bj.y
            let dz = bi.z - bj.z
            let d2 = dx * dx + dy * dy + dz * dz
            let mag = dt / (d2 * sqrt(d2))
            let mi = bi.mass * mag
            let mj = bj.mass * mag
            bi.vx = bi.vx - dx * mj
            bi.vy = bi.vy - dy * mj
            bi.vz = bi.vz - dz * mj
            bj.vx = bj.vx + dx * mi
            bj.vy = bj.vy + dy * mi
            bj.vz = bj.vz + dz * mi
            j = j + 1
        i = i + 1
    i = 0
    while i < n:
        let b = bodies[i]
        b.x = b.x + dt * b.vx
        b.y = b.y + dt * b.vy
        b.z = b.z + dt * b.vz
        i = i + 1

fn energy(bodies: List[Body]) -> Float:
    let n = len(bodies)
    let e = 0.0
    let i = 0
    while i < n:
        let bi = bodies[i]
        e = e + 0.5 * bi.mass * (bi.vx * bi.vx + bi.vy * bi.vy + bi.vz * bi.vz)
        let j = i + 1
        while j < n:
            let bj = bodies[j]
            let dx = bi.x - bj.x
            let dy = bi.y - bj.y
            let dz = bi.z - bj.z
            e = e - bi.mass * bj.mass / sqrt(dx * dx + dy * dy + dz * dz)
            j = j + 1
        i = i + 1
    return e

fn offset_momentum(bodies: List[Body], solar_mass: Float):
    let px = 0.0
    let py = 0.0
    let pz = 0.0
    let n = len(bodies)
    let i = 0
    while i < n:
        let b = bodies[i]
        px = px + b.vx * b.mass
        py = py + b.vy * b.mass
        pz = pz + b.vz * b.mass
        i = i + 1
    let sun = bodies[0]
    sun.vx = -px / solar_mass
    sun.vy = -py / solar_mass
    sun.vz = -pz / solar_mass

fn main() -> Int:
    let pi = 3.141592653589793
    let solar_mass = 4.0 * pi * pi
    let days = 365.24
    let bodies: List[Body] = []
    push(bodies, Body(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, solar_mass))
    push(bodies, Body(4.84143144246472090, -1.16032004402742839, -0.103622044471123109, 0.00166007664274403694 * days, 0.00769901118419740425 * days, -0.0000690460016972063023 * days, 0.000954791938424326609 * solar_mass))
    push(bodies, Body(8.34336671824457987, 4.12479856412430479, -0.403523417114321381, -0.00276742510726862411 * days, 0.00499852801234917238 * days, 0.0000230417297573763929 * days, 0.000285885980666130812 * solar_mass))
    push(bodies, Body(12.8943695621391310, -15.1111514016986312, -0.223307578892655734, 0.00296460137564761618 * days, 0.00237847173959480950 * days, -0.0000296589568540237556 * days, 0.0000436624404335156298 * solar_mass))
    push(bodies, Body(15.3796971148509165, -25.9193146099879641, 0.179258772950371181, 0.00268067772490389322 * days, 0.00162824170038242295 * days, -0.0000951592254519715870 * days, 0.0000515138902046611451 * solar_mass))
    offset_momentum(bodies, solar_mass)
    let before = energy(bodies)
    let step = 0
    while step < 100000:
        advance(bodies, 0.01)
        step = step + 1
    print(to_int(before * 1000000000.0), to_int(energy(bodies) * 1000000000.0))
    return 0
