# A game loop whose update moves the player it is given: the machine's player
# moves every frame (to 234); a C copy would stay where it started (10).
#> x 234
#n! Native compile error: 14:5: in function 'update': 'p' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1
# absent: game_update.c

struct Player:
    x: Int
    y: Int
    speed: Int

fn update(p: Player):
    p.x = p.x + p.speed

fn main() -> Int:
    let player = Player(10, 20, 4)
    let frame = 0
    while frame < 56:
        update(player)
        frame = frame + 1
    print("x", player.x)
    return 0
