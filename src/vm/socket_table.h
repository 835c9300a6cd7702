// The open sockets of a machine's network built-ins, by handle. The socket
// kinds are defined with those built-ins; the machine only owns them, so every
// socket still open is closed when the machine is dropped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace orlith {

// Base of the socket resources (TCP stream, TCP listener, UDP socket).
class VmSocketResource {
public:
    virtual ~VmSocketResource() = default;
};

struct VmSocketTable {
    std::map<std::int64_t, std::unique_ptr<VmSocketResource>> open;
    // Handles start at 1 and are never reused within one machine.
    std::int64_t next_handle = 1;
};

}  // namespace orlith
