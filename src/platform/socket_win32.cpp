/*
 * Implements the same socket layer over Winsock; winsock2.h comes before windows.h so the latter
 * does not pull in the older winsock.h. A SOCKET lives in Socket's integer native handle and is
 * converted back by raw(). Each path that creates a socket or resolves a name first calls
 * ensure_winsock, so Winsock is up before its first use from any thread. Sockets are made
 * non-inheritable at creation and again after accept. Lengths are passed as int, so chunk_size
 * caps each send and receive at INT_MAX bytes, and failures carry WSAGetLastError's text through
 * wsa_text. Unlike the POSIX file, no call here loops on interruption.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/socket.h"
#include "platform/socket_address_common.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace {

// Any record Winsock returns fits in SocketAddress's storage, so from_sockaddr's clamp never cuts
// one short.
static_assert(sizeof(SOCKADDR_STORAGE) <= sizeof(SocketAddress::storage));

// Winsock must be started once per process before the first call; it stays
// up until the process ends.
void ensure_winsock() {
    static std::once_flag once;
    // call_once makes concurrent first callers wait until startup has finished; version 2.2 of
    // Winsock is requested.
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

// WSAGetLastError is kept per thread and is replaced by the next Winsock call, so this must run
// right after the failing call.
std::string wsa_text(const char* what) {
    return std::string(what) + ": " + system_error_text(static_cast<unsigned long>(WSAGetLastError()));
}

// SOCKET is a pointer-sized unsigned integer, so it round-trips through std::intptr_t without
// loss.
SOCKET raw(std::intptr_t native) { return static_cast<SOCKET>(native); }

// Sockets are created non-inheritable, so child processes never hold them.
SOCKET open_socket(int family, int type, int protocol) {
    ensure_winsock();
    return WSASocketW(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

// Winsock's length parameters are int. Larger requests are cut to INT_MAX, and the count returned
// reflects the shorter length, so a 3 GiB send_some moves at most INT_MAX bytes and the caller
// sends the rest.
int chunk_size(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

Result<void> set_timeout(std::intptr_t s, int option, std::chrono::milliseconds timeout) {
    // Winsock takes the time-out as a DWORD of milliseconds, where 0 means no time-out. The count
    // is clamped to 1..MAXDWORD, so 0 becomes 1 ms and anything larger than a DWORD becomes
    // MAXDWORD.
    const auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, MAXDWORD);
    const DWORD value = static_cast<DWORD>(ms);
    if (setsockopt(raw(s), SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value) != 0) {
        return err(wsa_text("setsockopt"));
    }
    return Ok{};
}

Result<Socket> bound_socket(const SocketAddress& at, int type, int protocol) {
    // The protocol is given explicitly, and the family is taken from the address, so an IPv6
    // address yields an IPv6 socket.
    Socket s(static_cast<std::intptr_t>(open_socket(sa_family_of(at), type, protocol)));
    if (!s.valid()) return err(wsa_text("socket"));
    if (type == SOCK_STREAM) {
        // Windows lets SO_REUSEADDR steal a port in use; the exclusive
        // option keeps a second listener out instead.
        const BOOL on = TRUE;
        // The option's result is not checked; bind runs either way.
        setsockopt(raw(s.native_handle()), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                   reinterpret_cast<const char*>(&on), sizeof on);
    }
    if (bind(raw(s.native_handle()), as_sockaddr(at), static_cast<int>(at.length)) != 0)
        return err(wsa_text("bind"));
    return s;
}

}  // namespace

Result<std::vector<SocketAddress>> resolve(std::string_view host, std::uint16_t port, Transport transport,
                                           AddressFamily family) {
    if (auto fault = host_fault(host)) return err(std::move(*fault));
    // GetAddrInfoW needs Winsock started, like every other call here.
    ensure_winsock();
    auto hints = resolver_hints<ADDRINFOW>(transport, family);
    hints.ai_protocol = transport == Transport::tcp ? IPPROTO_TCP : IPPROTO_UDP;
    // The host goes to the resolver as UTF-16 via widen, so names outside ASCII reach it intact.
    const std::wstring name = widen(host);
    const std::wstring service = std::to_wstring(port);
    ADDRINFOW* list = nullptr;
    if (GetAddrInfoW(name.c_str(), service.c_str(), &hints, &list) != 0) {
        // The message prefix becomes wsa_text's label, giving "cannot resolve 'name': " followed
        // by the system's text.
        return err(wsa_text(("cannot resolve '" + std::string(host) + "'").c_str()));
    }
    std::vector<SocketAddress> out = resolved_addresses(list);
    FreeAddrInfoW(list);
    // An answer holding only families other than IPv4 and IPv6 counts as a failure.
    if (out.empty()) return err("cannot resolve '" + std::string(host) + "': no address");
    return out;
}

void Socket::close() {
    // closesocket's result is ignored; resetting native_ afterwards makes a repeated close() a
    // no-op.
    if (valid()) closesocket(raw(native_));
    native_ = kInvalid;
}

Result<void> Socket::set_read_timeout(std::chrono::milliseconds timeout) {
    return set_timeout(native_, SO_RCVTIMEO, timeout);
}

Result<void> Socket::set_write_timeout(std::chrono::milliseconds timeout) {
    return set_timeout(native_, SO_SNDTIMEO, timeout);
}

Result<std::size_t> Socket::send_some(std::string_view data) {
    // One send call. The count may be lower than data.size(), and anything past INT_MAX is left
    // for the caller's next call.
    const int n = ::send(raw(native_), data.data(), chunk_size(data.size()), 0);
    if (n == SOCKET_ERROR) return err(wsa_text("send"));
    return static_cast<std::size_t>(n);
}

Result<std::size_t> Socket::receive(std::span<char> buffer) {
    const int n = ::recv(raw(native_), buffer.data(), chunk_size(buffer.size()), 0);
    if (n == SOCKET_ERROR) return err(wsa_text("recv"));
    return static_cast<std::size_t>(n);
}

Result<Socket> Socket::accept() {
    // Windows does not bound accept() by the receive time-out as POSIX
    // systems do; a listener with one waits that long for a connection here.
    DWORD timeout_ms = 0;
    int length = sizeof timeout_ms;
    // The time-out set by set_read_timeout is read back from the socket; 0 (none set) or a failed
    // lookup skips the wait and lets accept block.
    if (::getsockopt(raw(native_), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&timeout_ms), &length) == 0 &&
        timeout_ms > 0) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(raw(native_), &ready);
        // The millisecond count is split into seconds and microseconds; 2500 ms gives 2 s and
        // 500000 µs.
        timeval wait{static_cast<long>(timeout_ms / 1000), static_cast<long>(timeout_ms % 1000) * 1000};
        // Winsock ignores select's first argument. n is the number of ready sockets: 1 when a
        // connection is waiting, 0 when the time ran out.
        const int n = ::select(0, &ready, nullptr, nullptr, &wait);
        if (n == SOCKET_ERROR) return err(wsa_text("accept"));
        if (n == 0) {
            // WSAETIMEDOUT is set by hand so that the message reads like a timed-out receive.
            WSASetLastError(WSAETIMEDOUT);
            return err(wsa_text("accept"));
        }
    }
    const SOCKET s = ::accept(raw(native_), nullptr, nullptr);
    if (s == INVALID_SOCKET) return err(wsa_text("accept"));
    // An accepted socket inherits the listener's flags, but the handle flag
    // is cleared again in case the listener came from elsewhere.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    return Socket(static_cast<std::intptr_t>(s));
}

Result<std::size_t> Socket::send_to(std::string_view data, const SocketAddress& to) {
    const int n = ::sendto(raw(native_), data.data(), chunk_size(data.size()), 0, as_sockaddr(to),
                           static_cast<int>(to.length));
    if (n == SOCKET_ERROR) return err(wsa_text("sendto"));
    return static_cast<std::size_t>(n);
}

Result<std::size_t> Socket::receive_from(std::span<char> buffer, SocketAddress& from) {
    SOCKADDR_STORAGE ss{};
    int len = sizeof ss;
    const int size = chunk_size(buffer.size());
    const int n = ::recvfrom(raw(native_), buffer.data(), size, 0, reinterpret_cast<sockaddr*>(&ss), &len);
    if (n == SOCKET_ERROR) {
        // Winsock reports a datagram longer than the buffer as an error after
        // filling the buffer; POSIX cuts it silently. Keep the POSIX meaning.
        if (WSAGetLastError() != WSAEMSGSIZE) return err(wsa_text("recvfrom"));
        from = from_sockaddr(reinterpret_cast<const sockaddr*>(&ss), static_cast<std::size_t>(len));
        // `size` is the buffer length that was passed in, and the buffer is full, so it stands as
        // the truncated datagram's byte count, just as POSIX recvfrom would report it.
        return static_cast<std::size_t>(size);
    }
    from = from_sockaddr(reinterpret_cast<const sockaddr*>(&ss), static_cast<std::size_t>(len));
    return static_cast<std::size_t>(n);
}

Result<SocketAddress> Socket::local_address() const {
    SOCKADDR_STORAGE ss{};
    int len = sizeof ss;
    if (getsockname(raw(native_), reinterpret_cast<sockaddr*>(&ss), &len) != 0)
        return err(wsa_text("getsockname"));
    // After binding to port 0, this is how the port the system chose is read back.
    return from_sockaddr(reinterpret_cast<const sockaddr*>(&ss), static_cast<std::size_t>(len));
}

Result<Socket> tcp_connect(const SocketAddress& to) {
    Socket s(static_cast<std::intptr_t>(open_socket(sa_family_of(to), SOCK_STREAM, IPPROTO_TCP)));
    if (!s.valid()) return err(wsa_text("socket"));
    // WSA_FLAG_OVERLAPPED does not make the socket non-blocking, so connect waits for the outcome
    // here.
    if (connect(raw(s.native_handle()), as_sockaddr(to), static_cast<int>(to.length)) != 0) {
        return err(wsa_text("connect"));
    }
    return s;
}

Result<Socket> tcp_listen(const SocketAddress& at, int backlog) {
    auto s = bound_socket(at, SOCK_STREAM, IPPROTO_TCP);
    if (!s) return s;
    // listen turns the bound stream socket into a listener, with backlog bounding the queue of
    // pending connections.
    if (listen(raw(s->native_handle()), backlog) != 0) return err(wsa_text("listen"));
    return s;
}

Result<Socket> udp_bind(const SocketAddress& at) { return bound_socket(at, SOCK_DGRAM, IPPROTO_UDP); }

}  // namespace orlith::platform
