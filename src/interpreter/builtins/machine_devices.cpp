// The emulated machine's built-ins (memory, ports, processor instructions
// that do nothing) and the sound and message-box stand-ins, which only
// leave a line in the output sink. None of them fails; an argument that is
// not an Int counts as 0 unless a default is shown.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/device_lines.h"
#include "runtime/sinks.h"

namespace orlith::interpreter {
namespace {

// The Int's bits are read as unsigned, so -1 becomes 0xFFFFFFFFFFFFFFFF rather than an error.
std::uint64_t bits_arg(std::span<Value> args, std::size_t i) { return static_cast<std::uint64_t>(int_arg(args, i)); }
// Only the low 16 bits survive. For example, 65537 becomes port 1, and -1 becomes port 65535.
std::uint16_t port_arg(std::span<Value> args, std::size_t i) { return static_cast<std::uint16_t>(bits_arg(args, i)); }

// kBytes is the access width: 1, 2, 4 or 8, as registered below. The unsigned result is cast back
// to a signed Int, so an 8-byte read with the top bit set comes back negative.
template <unsigned kBytes>
BuiltinResult mem_read(Interpreter& in, std::span<Value> args) {
    return Value::make_int(static_cast<std::int64_t>(in.machine().mem_read(bits_arg(args, 0), kBytes)));
}

template <unsigned kBytes>
BuiltinResult mem_write(Interpreter& in, std::span<Value> args) {
    // The first argument is the address and the second is the value. The kBytes width decides how
    // much of the value the machine stores.
    in.machine().mem_write(bits_arg(args, 0), bits_arg(args, 1), kBytes);
    return Value::unit();
}

template <unsigned kBytes>
BuiltinResult port_in(Interpreter& in, std::span<Value> args) {
    // The port is cut to 16 bits by port_arg. The widths registered are 1, 2 and 4 bytes.
    return Value::make_int(in.machine().port_in(port_arg(args, 0), kBytes));
}

template <unsigned kBytes>
BuiltinResult port_out(Interpreter& in, std::span<Value> args) {
    // The value is cut to 32 bits before the write, so 0x100000001 is written as 1. The output
    // sink goes along so the machine can leave a line for the write.
    in.machine().port_out(port_arg(args, 0), static_cast<std::uint32_t>(bits_arg(args, 1)), kBytes, in.output_sink());
    return Value::unit();
}

// This serves the four cpu_* instructions. The arguments are ignored and the result is unit.
BuiltinResult nothing(Interpreter&, std::span<Value>) { return Value::unit(); }

BuiltinResult audio_play_tone(Interpreter& in, std::span<Value> args) {
    // A missing frequency or duration takes the runtime's tone defaults. The line goes to the
    // interpreter's sink, so a test capture sees it.
    runtime::to_sink(in.output_sink(), runtime::audio_tone_line(int_arg(args, 0, runtime::kToneFrequency),
                                                                int_arg(args, 1, runtime::kToneDurationMs)));
    return Value::unit();
}

BuiltinResult audio_play_sound(Interpreter& in, std::span<Value> args) {
    runtime::to_sink(in.output_sink(), runtime::audio_sound_line(string_arg(args, 0)));
    return Value::unit();
}

BuiltinResult audio_stop_all(Interpreter& in, std::span<Value>) {
    runtime::to_sink(in.output_sink(), runtime::audio_stop_all_line());
    return Value::unit();
}

// This writes no line to the sink, unlike the audio built-ins, and always reports 1.
BuiltinResult beep(Interpreter&, std::span<Value>) { return Value::make_int(1); }

// (window, text, caption, type): the window and the type are ignored.
BuiltinResult message_box(Interpreter& in, std::span<Value> args) {
    // The text and caption are read with text_of rather than string_arg. Only an absent argument
    // gives the empty text.
    const std::string text = args.size() > 1 ? text_of(args[1]) : std::string();
    const std::string caption = args.size() > 2 ? text_of(args[2]) : std::string();
    runtime::to_sink(in.output_sink(), runtime::message_box_line(caption, text));
    // The script always sees 1, whatever the type argument asked for.
    return Value::make_int(1);
}

}  // namespace

// The three port widths map to the b, w and l names. cpu_halt, cpu_cli, cpu_sti and cpu_pause all
// share the same do-nothing function.
void register_machine_devices(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::mem_read_u8)] = mem_read<1>;
    t[builtins::index(B::mem_read_u16)] = mem_read<2>;
    t[builtins::index(B::mem_read_u32)] = mem_read<4>;
    t[builtins::index(B::mem_read_u64)] = mem_read<8>;
    t[builtins::index(B::mem_write_u8)] = mem_write<1>;
    t[builtins::index(B::mem_write_u16)] = mem_write<2>;
    t[builtins::index(B::mem_write_u32)] = mem_write<4>;
    t[builtins::index(B::mem_write_u64)] = mem_write<8>;
    t[builtins::index(B::inb)] = port_in<1>;
    t[builtins::index(B::inw)] = port_in<2>;
    t[builtins::index(B::inl)] = port_in<4>;
    t[builtins::index(B::outb)] = port_out<1>;
    t[builtins::index(B::outw)] = port_out<2>;
    t[builtins::index(B::outl)] = port_out<4>;
    t[builtins::index(B::cpu_halt)] = nothing;
    t[builtins::index(B::cpu_cli)] = nothing;
    t[builtins::index(B::cpu_sti)] = nothing;
    t[builtins::index(B::cpu_pause)] = nothing;
    t[builtins::index(B::audio_play_tone)] = audio_play_tone;
    t[builtins::index(B::audio_play_sound)] = audio_play_sound;
    t[builtins::index(B::audio_stop_all)] = audio_stop_all;
    t[builtins::index(B::Beep)] = beep;
    t[builtins::index(B::MessageBoxA)] = message_box;
}

}  // namespace orlith::interpreter
