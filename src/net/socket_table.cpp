/*
 * Keeps the sockets a program opens in a table keyed by integer handles, each tagged with its
 * kind. Every socket that is opened goes through store, which sets time-outs by kind and hands out
 * the next handle, or -1 when the open failed. The operations look a handle up with find, which
 * also rejects a handle of the wrong kind, so sending on a listener or a UDP socket fails. Errors
 * come back as -1, the empty text or an empty datagram.
 */
#include "net/socket_table.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "net/address.h"
#include "platform/utf8.h"

namespace orlith::net {

namespace {

std::optional<std::uint16_t> port_in_range(std::int64_t port) {
    if (port < 0 || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

std::size_t clamp_receive(std::int64_t max_len) {
    // A receive reads at least one byte and at most kMaxReceive, so a length of 0 or -5 reads up
    // to 1 byte and the buffer is never empty.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(max_len, 1, SocketTable::kMaxReceive));
}

// A listener or UDP socket on every IPv4 interface.
Result<platform::Socket> open_on_all_interfaces(std::int64_t port, platform::Transport transport) {
    // The range is checked before narrowing to 16 bits, so 70000 gives an error rather than
    // wrapping to 4464.
    const auto p = port_in_range(port);
    if (!p) return err("port out of range");
    const auto at = platform::SocketAddress::ipv4_any(*p);
    return transport == platform::Transport::tcp ? platform::tcp_listen(at) : platform::udp_bind(at);
}

}  // namespace

std::int64_t SocketTable::store(SocketKind kind, Result<platform::Socket> opened) {
    // Handles are never reused; the last one is never handed out, so the
    // counter cannot overflow.
    if (!opened || next_handle_ == std::numeric_limits<std::int64_t>::max()) return -1;
    platform::Socket& socket = *opened;
    // Listeners get no time-out, UDP sockets get only a read time-out, and streams get both.
    if (kind != SocketKind::tcp_listener) (void)socket.set_read_timeout(io_timeout_);
    if (kind == SocketKind::tcp_stream) (void)socket.set_write_timeout(io_timeout_);
    // Handles only count up and are never reused, so a closed handle stays invalid.
    const std::int64_t handle = next_handle_++;
    open_.emplace(handle, Entry{kind, std::move(socket)});
    return handle;
}

platform::Socket* SocketTable::find(std::int64_t handle, SocketKind kind) {
    const auto it = open_.find(handle);
    if (it == open_.end() || it->second.kind != kind) return nullptr;
    return &it->second.socket;
}

std::int64_t SocketTable::tcp_connect(std::string_view host, std::int64_t port) {
    return store(SocketKind::tcp_stream, connect_address_text(address_text(host, port)));
}

std::int64_t SocketTable::tcp_listen(std::int64_t port) {
    return store(SocketKind::tcp_listener, open_on_all_interfaces(port, platform::Transport::tcp));
}

std::int64_t SocketTable::tcp_accept(std::int64_t listener) {
    platform::Socket* socket = find(listener, SocketKind::tcp_listener);
    if (!socket) return -1;
    // The accepted connection gets a handle of its own, and the listener stays open under its old
    // one.
    return store(SocketKind::tcp_stream, socket->accept());
}

std::int64_t SocketTable::udp_bind(std::int64_t port) {
    return store(SocketKind::udp, open_on_all_interfaces(port, platform::Transport::udp));
}

std::int64_t SocketTable::send(std::int64_t handle, std::string_view data) {
    platform::Socket* socket = find(handle, SocketKind::tcp_stream);
    if (!socket || !socket->send_all(data)) return -1;
    return static_cast<std::int64_t>(data.size());
}

std::string SocketTable::recv(std::int64_t handle, std::int64_t max_len) {
    platform::Socket* socket = find(handle, SocketKind::tcp_stream);
    if (!socket) return {};
    std::vector<char> buffer(clamp_receive(max_len));
    auto n = socket->receive(buffer);
    // A zero-byte receive and a failed one both give the empty text, so the caller cannot tell a
    // closed peer from an error.
    if (!n || *n == 0) return {};
    return utf8::sanitize(std::string_view(buffer.data(), *n));
}

std::int64_t SocketTable::udp_send_to(std::int64_t handle, std::string_view host, std::int64_t port,
                                      std::string_view data) {
    platform::Socket* socket = find(handle, SocketKind::udp);
    if (!socket) return -1;
    // A socket bound to an IPv4 address cannot reach an IPv6 one, so the
    // first address of its own family is the first one it can use.
    const auto local = socket->local_address();
    const auto family = local ? local->family() : platform::AddressFamily::any;
    // Only the first resolved address is tried; a failed resolution or send gives -1.
    const auto addresses = resolve_address_text(address_text(host, port), platform::Transport::udp, family);
    if (!addresses) return -1;
    const auto sent = socket->send_to(data, addresses->front());
    return sent ? static_cast<std::int64_t>(*sent) : -1;
}

ReceivedDatagram SocketTable::udp_recv_from(std::int64_t handle, std::int64_t max_len) {
    platform::Socket* socket = find(handle, SocketKind::udp);
    if (!socket) return {};
    std::vector<char> buffer(clamp_receive(max_len));
    platform::SocketAddress from;
    auto n = socket->receive_from(buffer, from);
    // Unlike recv, a zero-length datagram is returned with its sender instead of as the empty
    // result.
    if (!n) return {};
    return {utf8::sanitize(std::string_view(buffer.data(), *n)), from.ip_text(), from.port()};
}

// Erasing the entry destroys its socket; an unknown handle is ignored.
void SocketTable::close(std::int64_t handle) { open_.erase(handle); }

std::optional<SocketKind> SocketTable::kind(std::int64_t handle) const {
    const auto it = open_.find(handle);
    if (it == open_.end()) return std::nullopt;
    return it->second.kind;
}

// For a socket opened on port 0, this reports the port the system assigned.
std::optional<std::uint16_t> SocketTable::local_port(std::int64_t handle) const {
    const auto it = open_.find(handle);
    if (it == open_.end()) return std::nullopt;
    const auto address = it->second.socket.local_address();
    if (!address) return std::nullopt;
    return address->port();
}

}  // namespace orlith::net
