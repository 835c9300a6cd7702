// The emulated address space and port space: sparse, little-endian, zero
// where nothing was written.
#include "platform/utf8.h"
#include "runtime/console.h"
#include "vm/machine.h"

namespace orlith {
namespace {

constexpr std::uint16_t kSerialData = 0x3F8;
constexpr std::uint16_t kDebugConsole = 0xE9;
constexpr std::uint16_t kSerialStatus = 0x3FD;
constexpr std::uint32_t kTransmitterEmpty = 0x20;

// Multi-byte accesses are at most 8 bytes for memory and 4 for ports; larger
// counts would only move bits past the top of the value.
unsigned clamp_count(unsigned count, unsigned max) { return count < max ? count : max; }

}  // namespace

std::uint64_t OrlithVM::mem_read(std::uint64_t address, unsigned count) const {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < clamp_count(count, 8); ++i) {
        const std::uint64_t at = address + i;  // wraps modulo 2^64
        auto it = memory_.find(at / kPageSize);
        const std::uint8_t byte = it == memory_.end() ? 0 : (*it->second)[at % kPageSize];
        value |= std::uint64_t{byte} << (8 * i);
    }
    return value;
}

void OrlithVM::mem_write(std::uint64_t address, std::uint64_t value, unsigned count) {
    for (unsigned i = 0; i < clamp_count(count, 8); ++i) {
        const std::uint64_t at = address + i;
        std::unique_ptr<MemoryPage>& page = memory_[at / kPageSize];
        if (!page) page = std::make_unique<MemoryPage>();  // zero-filled
        (*page)[at % kPageSize] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t OrlithVM::port_in(std::uint16_t port, unsigned count) const {
    if (port == kSerialStatus) return kTransmitterEmpty;
    if (!ports_) return 0;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < clamp_count(count, 4); ++i) {
        const auto at = static_cast<std::uint16_t>(port + i);  // wraps modulo 2^16
        value |= std::uint32_t{(*ports_)[at]} << (8 * i);
    }
    return value;
}

void OrlithVM::port_out(std::uint16_t port, std::uint32_t value, unsigned count) {
    if (port == kSerialData || port == kDebugConsole) output_char(static_cast<std::uint8_t>(value));
    if (count == 0) return;
    if (!ports_) ports_ = std::make_unique<std::array<std::uint8_t, 65536>>();
    for (unsigned i = 0; i < clamp_count(count, 4); ++i) {
        const auto at = static_cast<std::uint16_t>(port + i);
        (*ports_)[at] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A byte written to a character port is the character of that code (U+0000
// to U+00FF). With an output sink it extends the last line, a line feed
// starting a new one; without one it goes straight to standard output.
void OrlithVM::output_char(std::uint8_t byte) {
    const std::string ch = utf8::encode(byte);
    if (output_sink_) {
        std::vector<std::string>& lines = *output_sink_;
        if (lines.empty()) {
            lines.push_back(ch);
        } else if (byte == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
        return;
    }
    runtime::write_stdout(ch);
    runtime::flush_stdout();
}

}  // namespace orlith
