// The emulated machine's built-ins for both engines (runtime/engine_builtins.h):
// memory and port access on the machine's own address and port spaces
// (E::memory(machine), runtime/machine_state.h), processor instructions that
// do nothing, and sound and message-box stand-ins that only leave a line in
// the output sink (nothing at all without one). None of them fails; an
// argument that is not an Int counts as 0 unless a default is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/device_lines.h"
#include "runtime/engine_builtins.h"
#include "runtime/machine_state.h"
#include "runtime/sinks.h"

namespace orlith::runtime::device_builtins {

// An Int's 64 bits read as unsigned: -1 is the highest address.
template <class V>
std::uint64_t bits_arg(std::span<V> args, std::size_t i) {
    return static_cast<std::uint64_t>(int_arg(args, i));
}

// A port is the Int's low 16 bits.
template <class V>
std::uint16_t port_arg(std::span<V> args, std::size_t i) {
    return static_cast<std::uint16_t>(bits_arg(args, i));
}

template <class E, unsigned kBytes>
EngineResult<E> mem_read(MachineOf<E>& m, ArgsOf<E> args) {
    // Eight bytes come back with the same bit pattern, so from 2^63 up negative.
    return ValueOf<E>::make_int(static_cast<std::int64_t>(E::memory(m).mem_read(bits_arg(args, 0), kBytes)));
}

template <class E, unsigned kBytes>
EngineResult<E> mem_write(MachineOf<E>& m, ArgsOf<E> args) {
    E::memory(m).mem_write(bits_arg(args, 0), bits_arg(args, 1), kBytes);
    return ValueOf<E>::unit();
}

template <class E, unsigned kBytes>
EngineResult<E> port_in(MachineOf<E>& m, ArgsOf<E> args) {
    return ValueOf<E>::make_int(E::memory(m).port_in(port_arg(args, 0), kBytes));
}

template <class E, unsigned kBytes>
EngineResult<E> port_out(MachineOf<E>& m, ArgsOf<E> args) {
    E::memory(m).port_out(port_arg(args, 0), static_cast<std::uint32_t>(bits_arg(args, 1)), kBytes,
                          m.output_sink());
    return ValueOf<E>::unit();
}

// cpu_halt, cpu_cli, cpu_sti and cpu_pause: nothing happens, the program goes on.
template <class E>
EngineResult<E> cpu_nothing(MachineOf<E>&, ArgsOf<E>) {
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> audio_play_tone(MachineOf<E>& m, ArgsOf<E> args) {
    to_sink(m.output_sink(),
            audio_tone_line(int_arg(args, 0, kToneFrequency), int_arg(args, 1, kToneDurationMs)));
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> audio_play_sound(MachineOf<E>& m, ArgsOf<E> args) {
    to_sink(m.output_sink(), audio_sound_line(string_arg(args, 0)));
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> audio_stop_all(MachineOf<E>& m, ArgsOf<E>) {
    to_sink(m.output_sink(), audio_stop_all_line());
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> beep(MachineOf<E>&, ArgsOf<E>) {
    return ValueOf<E>::make_int(1);
}

// (window, text, caption, type): the window and the type are ignored; the
// text and caption show as their displays, whatever their kinds.
template <class E>
EngineResult<E> message_box(MachineOf<E>& m, ArgsOf<E> args) {
    const std::string text = args.size() > 1 ? text_of(args[1]) : std::string();
    const std::string caption = args.size() > 2 ? text_of(args[2]) : std::string();
    to_sink(m.output_sink(), message_box_line(caption, text));
    return ValueOf<E>::make_int(1);
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::mem_read_u8, mem_read<E, 1>},
        {B::mem_read_u16, mem_read<E, 2>},
        {B::mem_read_u32, mem_read<E, 4>},
        {B::mem_read_u64, mem_read<E, 8>},
        {B::mem_write_u8, mem_write<E, 1>},
        {B::mem_write_u16, mem_write<E, 2>},
        {B::mem_write_u32, mem_write<E, 4>},
        {B::mem_write_u64, mem_write<E, 8>},
        {B::inb, port_in<E, 1>},
        {B::inw, port_in<E, 2>},
        {B::inl, port_in<E, 4>},
        {B::outb, port_out<E, 1>},
        {B::outw, port_out<E, 2>},
        {B::outl, port_out<E, 4>},
        {B::cpu_halt, cpu_nothing<E>},
        {B::cpu_cli, cpu_nothing<E>},
        {B::cpu_sti, cpu_nothing<E>},
        {B::cpu_pause, cpu_nothing<E>},
        {B::audio_play_tone, audio_play_tone<E>},
        {B::audio_play_sound, audio_play_sound<E>},
        {B::audio_stop_all, audio_stop_all<E>},
        {B::Beep, beep<E>},
        {B::MessageBoxA, message_box<E>},
    });
}

}  // namespace orlith::runtime::device_builtins
