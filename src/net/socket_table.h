// The sockets of one execution engine, reached by the program through
// integer handles. Each interpreter and each machine owns one table and uses
// it from its own thread only; no lock guards it.
//
// Nothing here fails loudly: every failure is the result value the
// language's net_ built-ins give (-1, the empty text, or a failed datagram).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.h"
#include "platform/socket.h"

namespace orlith::net {

// What a net_ built-in uses for an argument that is missing or of another
// type, shared by both engines' adapters.
namespace defaults {
inline constexpr std::int64_t kHandle = -1;
inline constexpr std::string_view kHost = "127.0.0.1";
inline constexpr std::int64_t kConnectPort = 80;
inline constexpr std::int64_t kListenPort = 8080;
inline constexpr std::int64_t kUdpBindPort = 0;
inline constexpr std::int64_t kUdpSendPort = 0;
inline constexpr std::int64_t kReceiveMax = 4096;
inline constexpr std::string_view kContentType = "application/json";
}  // namespace defaults

// One datagram as net_udp_recv_from reports it. The default value, two empty
// texts and port -1, is the failure result.
struct ReceivedDatagram {
    std::string data;       // the bytes as text, invalid UTF-8 as U+FFFD
    std::string sender_ip;  // dotted decimal, or the standard IPv6 form
    std::int64_t sender_port = -1;

    bool operator==(const ReceivedDatagram&) const = default;
};

enum class SocketKind { tcp_stream, tcp_listener, udp };

class SocketTable {
public:
    // Largest single receive; a requested maximum is clamped to 1..this.
    static constexpr std::int64_t kMaxReceive = 65536;

    // `io_timeout` is the read (and, for TCP streams, write) time-out of
    // every stream and UDP socket the table makes.
    explicit SocketTable(std::chrono::milliseconds io_timeout = kIoTimeout) : io_timeout_(io_timeout) {}

    // Each returns the new socket's handle or -1. Handles count from 1 in
    // one sequence for all kinds and are used once; a failure takes none.
    std::int64_t tcp_connect(std::string_view host, std::int64_t port);
    std::int64_t tcp_listen(std::int64_t port);      // on every IPv4 interface
    std::int64_t tcp_accept(std::int64_t listener);  // waits without limit
    std::int64_t udp_bind(std::int64_t port);        // every IPv4 interface; 0: any port

    // TCP streams: bytes sent (all of them) or -1; one receive of at most
    // max_len bytes as text, empty on failure, time-out or a closed peer.
    std::int64_t send(std::int64_t handle, std::string_view data);
    std::string recv(std::int64_t handle, std::int64_t max_len);

    // UDP sockets: one datagram to the first address of the socket's family
    // that "{host}:{port}" resolves to; bytes sent or -1.
    std::int64_t udp_send_to(std::int64_t handle, std::string_view host, std::int64_t port,
                             std::string_view data);
    ReceivedDatagram udp_recv_from(std::int64_t handle, std::int64_t max_len);

    // Closes and forgets the handle, whatever its kind; unknown ones are ignored.
    void close(std::int64_t handle);

    // For tools and tests: what a handle names, and the local port it is
    // bound to (a listener or UDP socket opened on port 0 learns it here).
    std::optional<SocketKind> kind(std::int64_t handle) const;
    std::optional<std::uint16_t> local_port(std::int64_t handle) const;
    std::size_t size() const { return open_.size(); }

private:
    struct Entry {
        SocketKind kind;
        platform::Socket socket;
    };

    // Keeps a newly opened socket under the next handle, with the time-outs
    // of its kind; -1 when opening failed.
    std::int64_t store(SocketKind kind, Result<platform::Socket> opened);
    platform::Socket* find(std::int64_t handle, SocketKind kind);

    std::map<std::int64_t, Entry> open_;
    std::int64_t next_handle_ = 1;
    std::chrono::milliseconds io_timeout_;
};

}  // namespace orlith::net
