/*
 * Implements MemoryPorts: memory is a hash map from page number to 256-byte pages created on first
 * write, and ports are one 65,536-byte array created on the first output with a nonzero count.
 * Reads never allocate, so absent pages or an absent port array read as zero. Each access moves
 * one byte at a time, lowest first.
 */
#include "runtime/machine_state.h"

namespace orlith::runtime {
namespace {

constexpr std::uint16_t kSerialData = 0x3F8;
constexpr std::uint16_t kDebugConsole = 0xE9;
constexpr std::uint16_t kSerialStatus = 0x3FD;
constexpr std::uint32_t kTransmitterEmpty = 0x20;

// Multi-byte accesses are at most 8 bytes for memory and 4 for ports; larger
// counts would only move bits past the top of the value.
unsigned clamp_count(unsigned count, unsigned max) { return count < max ? count : max; }

}  // namespace

std::uint64_t MemoryPorts::mem_read(std::uint64_t address, unsigned count) const {
    std::uint64_t value = 0;
    // Skips the page lookups when nothing has ever been written.
    if (memory_.empty()) return 0;
    for (unsigned i = 0; i < clamp_count(count, 8); ++i) {
        // Address 0x1FF with count 2 reads byte 255 of page 1, then byte 0 of page 2.
        const std::uint64_t at = address + i;  // wraps modulo 2^64
        auto it = memory_.find(at / kPageSize);
        const std::uint8_t byte = it == memory_.end() ? 0 : (*it->second)[at % kPageSize];
        value |= std::uint64_t{byte} << (8 * i);
    }
    return value;
}

void MemoryPorts::mem_write(std::uint64_t address, std::uint64_t value, unsigned count) {
    for (unsigned i = 0; i < clamp_count(count, 8); ++i) {
        const std::uint64_t at = address + i;
        std::unique_ptr<MemoryPage>& page = memory_[at / kPageSize];
        if (!page) page = std::make_unique<MemoryPage>();  // zero-filled
        (*page)[at % kPageSize] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t MemoryPorts::port_in(std::uint16_t port, unsigned count) const {
    // Checked before the port array, so the status port reads 0x20 whatever was written to it and
    // whatever the count.
    if (port == kSerialStatus) return kTransmitterEmpty;
    if (!ports_) return 0;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < clamp_count(count, 4); ++i) {
        // Port 0xFFFF with count 2 reads 0xFFFF, then port 0.
        const auto at = static_cast<std::uint16_t>(port + i);  // wraps modulo 2^16
        value |= std::uint32_t{(*ports_)[at]} << (8 * i);
    }
    return value;
}

void MemoryPorts::port_out(std::uint16_t port, std::uint32_t value, unsigned count, const OutputSink& sink) {
    // Only the low byte goes to the console, and it goes out even when count is 0.
    if (port == kSerialData || port == kDebugConsole) write_console_char(sink, static_cast<std::uint8_t>(value));
    if (count == 0) return;
    // A zero count has already returned, so a console-only write never allocates the array.
    if (!ports_) ports_ = std::make_unique<std::array<std::uint8_t, 65536>>();
    for (unsigned i = 0; i < clamp_count(count, 4); ++i) {
        const auto at = static_cast<std::uint16_t>(port + i);
        (*ports_)[at] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace orlith::runtime
