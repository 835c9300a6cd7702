// The emulated machine's built-ins: memory and port access on the machine's
// own address and port spaces, processor instructions that do nothing, and
// sound and message-box stand-ins that only leave a line in the output sink
// (nothing at all without one). None of them fails; an argument that is not
// an Int counts as 0 unless a default is shown.
#include <cstdint>

#include "runtime/device_lines.h"
#include "runtime/sinks.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

// An Int's 64 bits read as unsigned: -1 is the highest address.
std::uint64_t bits_arg(std::span<VmValue> args, std::size_t i) {
    return static_cast<std::uint64_t>(int_arg(args, i));
}

// A port is the Int's low 16 bits.
std::uint16_t port_arg(std::span<VmValue> args, std::size_t i) {
    return static_cast<std::uint16_t>(bits_arg(args, i));
}

template <unsigned kBytes>
VmBuiltinResult mem_read(OrlithVM& vm, std::span<VmValue> args) {
    // Eight bytes come back with the same bit pattern, so from 2^63 up negative.
    return VmValue::make_int(static_cast<std::int64_t>(vm.mem_read(bits_arg(args, 0), kBytes)));
}

template <unsigned kBytes>
VmBuiltinResult mem_write(OrlithVM& vm, std::span<VmValue> args) {
    vm.mem_write(bits_arg(args, 0), bits_arg(args, 1), kBytes);
    return VmValue::unit();
}

template <unsigned kBytes>
VmBuiltinResult port_in(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(vm.port_in(port_arg(args, 0), kBytes));
}

template <unsigned kBytes>
VmBuiltinResult port_out(OrlithVM& vm, std::span<VmValue> args) {
    vm.port_out(port_arg(args, 0), static_cast<std::uint32_t>(bits_arg(args, 1)), kBytes);
    return VmValue::unit();
}

// cpu_halt, cpu_cli, cpu_sti and cpu_pause: nothing happens, the program goes on.
VmBuiltinResult cpu_nothing(OrlithVM&, std::span<VmValue>) { return VmValue::unit(); }

VmBuiltinResult audio_play_tone(OrlithVM& vm, std::span<VmValue> args) {
    runtime::to_sink(vm.output_sink(), runtime::audio_tone_line(int_arg(args, 0, runtime::kToneFrequency),
                                         int_arg(args, 1, runtime::kToneDurationMs)));
    return VmValue::unit();
}

VmBuiltinResult audio_play_sound(OrlithVM& vm, std::span<VmValue> args) {
    runtime::to_sink(vm.output_sink(), runtime::audio_sound_line(string_arg(args, 0)));
    return VmValue::unit();
}

VmBuiltinResult audio_stop_all(OrlithVM& vm, std::span<VmValue>) {
    runtime::to_sink(vm.output_sink(), runtime::audio_stop_all_line());
    return VmValue::unit();
}

VmBuiltinResult beep(OrlithVM&, std::span<VmValue>) { return VmValue::make_int(1); }

// (window, text, caption, type): the window and the type are ignored; the
// text and caption show as their displays, whatever their kinds.
VmBuiltinResult message_box(OrlithVM& vm, std::span<VmValue> args) {
    const std::string text = args.size() > 1 ? text_of(args[1]) : std::string();
    const std::string caption = args.size() > 2 ? text_of(args[2]) : std::string();
    runtime::to_sink(vm.output_sink(), runtime::message_box_line(caption, text));
    return VmValue::make_int(1);
}

}  // namespace

void register_machine_devices() {
    using B = BuiltinId;
    vm::register_builtin(B::mem_read_u8, mem_read<1>);
    vm::register_builtin(B::mem_read_u16, mem_read<2>);
    vm::register_builtin(B::mem_read_u32, mem_read<4>);
    vm::register_builtin(B::mem_read_u64, mem_read<8>);
    vm::register_builtin(B::mem_write_u8, mem_write<1>);
    vm::register_builtin(B::mem_write_u16, mem_write<2>);
    vm::register_builtin(B::mem_write_u32, mem_write<4>);
    vm::register_builtin(B::mem_write_u64, mem_write<8>);
    vm::register_builtin(B::inb, port_in<1>);
    vm::register_builtin(B::inw, port_in<2>);
    vm::register_builtin(B::inl, port_in<4>);
    vm::register_builtin(B::outb, port_out<1>);
    vm::register_builtin(B::outw, port_out<2>);
    vm::register_builtin(B::outl, port_out<4>);
    vm::register_builtin(B::cpu_halt, cpu_nothing);
    vm::register_builtin(B::cpu_cli, cpu_nothing);
    vm::register_builtin(B::cpu_sti, cpu_nothing);
    vm::register_builtin(B::cpu_pause, cpu_nothing);
    vm::register_builtin(B::audio_play_tone, audio_play_tone);
    vm::register_builtin(B::audio_play_sound, audio_play_sound);
    vm::register_builtin(B::audio_stop_all, audio_stop_all);
    vm::register_builtin(B::Beep, beep);
    vm::register_builtin(B::MessageBoxA, message_box);
}

}  // namespace orlith::vm_builtins
