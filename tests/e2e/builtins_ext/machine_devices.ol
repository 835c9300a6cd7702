# Sound and message-box stand-ins without an output sink write nothing at
# all; Beep and MessageBoxA, reached through extern declarations, answer 1.
# Missing arguments of the memory and port built-ins count as 0.
#n! Native compile error: 16:1: the extern function 'audio_play_tone' is named like a built-in, so this program cannot be compiled natively
# native exit: 1
#> stand-ins: 1 1 1
#> address and port 0: 7 7
#> zero written there: 0 0

extern fn Beep(frequency: Int, duration: Int) -> Int
extern fn MessageBoxA(window: Int, text: String, caption: String, kind: Int) -> Int
extern fn mem_read_u8() -> Int
extern fn mem_write_u8() -> Unit
extern fn inb() -> Int
extern fn outb() -> Unit
extern fn audio_play_tone() -> Unit

fn main() -> Int:
    audio_play_tone()
    audio_play_sound("chime")
    audio_stop_all()
    let box = MessageBoxA(0, "Saved", "Info", 0)
    print("stand-ins:", Beep(440, 10), box, MessageBoxA(0, "", "", 0))
    mem_write_u16(0, 7)
    outw(0, 7)
    print("address and port 0:", mem_read_u8(), inb())
    mem_write_u8()
    outb()
    print("zero written there:", mem_read_u8(), inb())
    return 0
