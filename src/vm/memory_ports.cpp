// The machine's emulated address and port spaces, kept by the runtime
// library's engine-neutral machine state.
#include "vm/machine.h"

namespace orlith {

std::uint64_t OrlithVM::mem_read(std::uint64_t address, unsigned count) const {
    return machine_.mem_read(address, count);
}

void OrlithVM::mem_write(std::uint64_t address, std::uint64_t value, unsigned count) {
    machine_.mem_write(address, value, count);
}

std::uint32_t OrlithVM::port_in(std::uint16_t port, unsigned count) const { return machine_.port_in(port, count); }

void OrlithVM::port_out(std::uint16_t port, std::uint32_t value, unsigned count) {
    machine_.port_out(port, value, count, output_sink_);
}

}  // namespace orlith
