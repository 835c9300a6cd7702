// The emulated machine every engine carries: a sparse byte-addressed memory
// with 64-bit addresses and 65,536 byte-wide I/O ports. Multi-byte values are
// little-endian; address arithmetic wraps modulo 2^64 and port arithmetic
// modulo 2^16; bytes never written read as 0. Bytes written to ports 0x3F8
// and 0xE9 also appear as characters of the program's output, and the serial
// line-status port 0x3FD always reads as an empty transmitter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/sinks.h"

namespace orlith::runtime {

class MemoryPorts {
public:
    std::uint64_t mem_read(std::uint64_t address, unsigned count) const;
    void mem_write(std::uint64_t address, std::uint64_t value, unsigned count);
    std::uint32_t port_in(std::uint16_t port, unsigned count) const;
    // Console ports write their character through `sink` (or to standard
    // output without one) before the bytes are stored.
    void port_out(std::uint16_t port, std::uint32_t value, unsigned count, const OutputSink& sink);

private:
    static constexpr std::size_t kPageSize = 256;
    using MemoryPage = std::array<std::uint8_t, kPageSize>;
    std::unordered_map<std::uint64_t, std::unique_ptr<MemoryPage>> memory_;
    std::unique_ptr<std::array<std::uint8_t, 65536>> ports_;
};

}  // namespace orlith::runtime
