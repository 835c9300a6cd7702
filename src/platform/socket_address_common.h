// The part of the socket layer both systems spell alike: address records
// (sockaddr_in, sockaddr_in6, inet_ntop and the byte-order calls exist under
// the same names in the POSIX and Winsock headers) and the walk over a
// resolver's answer. Private to socket_posix.cpp and socket_win32.cpp, each
// of which includes it once, after its own system headers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/socket.h"

namespace orlith::platform {

namespace {

const sockaddr* as_sockaddr(const SocketAddress& a) { return reinterpret_cast<const sockaddr*>(a.storage.data()); }

SocketAddress from_sockaddr(const sockaddr* sa, std::size_t len) {
    SocketAddress a;
    const std::size_t n = std::min(len, a.storage.size());
    std::memcpy(a.storage.data(), sa, n);
    a.length = static_cast<std::uint32_t>(n);
    return a;
}

SocketAddress ipv4(std::uint32_t host_order_ip, std::uint16_t port) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.s_addr = htonl(host_order_ip);
    return from_sockaddr(reinterpret_cast<const sockaddr*>(&in), sizeof in);
}

// A copy of the address record as the system type T (copied, not cast, so
// the byte array is never read through another type).
template <typename T>
T read_as(const SocketAddress& a) {
    T t{};
    std::memcpy(&t, a.storage.data(), std::min<std::size_t>(sizeof t, a.length));
    return t;
}

int sa_family_of(const SocketAddress& a) {
    if (a.length < sizeof(sockaddr{}.sa_family)) return AF_UNSPEC;
    return read_as<sockaddr>(a).sa_family;
}

// Why resolve() refuses a host name before asking the system, if it does.
std::optional<std::string> host_fault(std::string_view host) {
    if (host.empty()) return "empty host name";
    if (host.find('\0') != std::string_view::npos) return "host name contains a NUL character";
    return std::nullopt;
}

// The resolver's hints (addrinfo or ADDRINFOW) for the transport and family.
template <typename Hints>
Hints resolver_hints(Transport transport, AddressFamily family) {
    Hints hints{};
    hints.ai_family = family == AddressFamily::ipv4 ? AF_INET : family == AddressFamily::ipv6 ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = transport == Transport::tcp ? SOCK_STREAM : SOCK_DGRAM;
    return hints;
}

// The IPv4 and IPv6 addresses of a resolver's list (addrinfo or ADDRINFOW),
// in its order.
template <typename Info>
std::vector<SocketAddress> resolved_addresses(const Info* list) {
    std::vector<SocketAddress> out;
    for (const Info* ai = list; ai; ai = ai->ai_next) {
        if (ai->ai_family == AF_INET || ai->ai_family == AF_INET6) {
            out.push_back(from_sockaddr(ai->ai_addr, ai->ai_addrlen));
        }
    }
    return out;
}

}  // namespace

SocketAddress SocketAddress::ipv4_any(std::uint16_t port) { return ipv4(INADDR_ANY, port); }
SocketAddress SocketAddress::ipv4_loopback(std::uint16_t port) { return ipv4(INADDR_LOOPBACK, port); }

AddressFamily SocketAddress::family() const {
    switch (sa_family_of(*this)) {
        case AF_INET:
            return AddressFamily::ipv4;
        case AF_INET6:
            return AddressFamily::ipv6;
        default:
            return AddressFamily::any;
    }
}

std::string SocketAddress::ip_text() const {
    char buf[INET6_ADDRSTRLEN] = {};
    const char* text = nullptr;
    const int fam = sa_family_of(*this);
    if (fam == AF_INET && length >= sizeof(sockaddr_in)) {
        const auto in = read_as<sockaddr_in>(*this);
        text = inet_ntop(AF_INET, &in.sin_addr, buf, sizeof buf);
    } else if (fam == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        const auto in6 = read_as<sockaddr_in6>(*this);
        text = inet_ntop(AF_INET6, &in6.sin6_addr, buf, sizeof buf);
    }
    return text ? std::string(text) : std::string();
}

std::uint16_t SocketAddress::port() const {
    const int fam = sa_family_of(*this);
    if (fam == AF_INET && length >= sizeof(sockaddr_in)) return ntohs(read_as<sockaddr_in>(*this).sin_port);
    if (fam == AF_INET6 && length >= sizeof(sockaddr_in6)) return ntohs(read_as<sockaddr_in6>(*this).sin6_port);
    return 0;
}

}  // namespace orlith::platform
