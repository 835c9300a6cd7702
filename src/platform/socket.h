// TCP and UDP sockets over the operating system's socket interface.
//
// Two promises hold for every socket made here: a send to a peer that has
// gone away fails with an error instead of raising SIGPIPE, and the socket is
// never inherited by child processes.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::platform {

enum class AddressFamily { any, ipv4, ipv6 };
enum class Transport { tcp, udp };

// An IPv4 or IPv6 socket address (IP and port). The bytes are the operating
// system's own address record; only the socket twins read them.
struct SocketAddress {
    std::array<unsigned char, 128> storage{};
    std::uint32_t length = 0;

    // 0.0.0.0:port, every IPv4 interface.
    static SocketAddress ipv4_any(std::uint16_t port);
    // 127.0.0.1:port.
    static SocketAddress ipv4_loopback(std::uint16_t port);

    AddressFamily family() const;
    // Dotted decimal for IPv4, the standard text form for IPv6 (no brackets,
    // no port); empty for an empty address.
    std::string ip_text() const;
    std::uint16_t port() const;
};

// The addresses `host` (a name or a numeric IPv4/IPv6 address, without
// brackets) resolves to, in the resolver's order, each with `port`. Fails
// when nothing is found; an empty host or one holding a NUL is refused.
Result<std::vector<SocketAddress>> resolve(std::string_view host, std::uint16_t port, Transport transport,
                                           AddressFamily family = AddressFamily::any);

// An open socket; closing happens when the object is destroyed or close() is
// called. Move-only.
class Socket {
public:
    Socket() = default;
    explicit Socket(std::intptr_t native) : native_(native) {}
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    bool valid() const { return native_ != kInvalid; }
    void close();
    // The descriptor (POSIX) or SOCKET (Windows); -1 when closed.
    std::intptr_t native_handle() const { return native_; }

    // Receive and send time-outs. A receive or send that waits longer fails.
    // On a listener the read time-out also bounds accept() where the system
    // honours it.
    Result<void> set_read_timeout(std::chrono::milliseconds timeout);
    Result<void> set_write_timeout(std::chrono::milliseconds timeout);

    // Stream sockets. send_some writes what the system takes at once;
    // send_all retries partial writes until every byte is written.
    Result<std::size_t> send_some(std::string_view data);
    Result<void> send_all(std::string_view data);
    // One receive of at most buffer.size() bytes; 0 means the peer closed.
    Result<std::size_t> receive(std::span<char> buffer);

    // Listeners: waits for the next connection.
    Result<Socket> accept();

    // Datagram sockets. A datagram longer than the buffer is cut to its size.
    Result<std::size_t> send_to(std::string_view data, const SocketAddress& to);
    Result<std::size_t> receive_from(std::span<char> buffer, SocketAddress& from);

    Result<SocketAddress> local_address() const;

private:
    static constexpr std::intptr_t kInvalid = -1;
    std::intptr_t native_ = kInvalid;
};

// A TCP stream connected to `to` (no time-out beyond the system's own).
Result<Socket> tcp_connect(const SocketAddress& to);
// A TCP listener bound to `at`; a listener may rebind a port whose old
// connections are still winding down.
Result<Socket> tcp_listen(const SocketAddress& at, int backlog = 128);
// A UDP socket bound to `at`; port 0 lets the system pick one.
Result<Socket> udp_bind(const SocketAddress& at);

}  // namespace orlith::platform
