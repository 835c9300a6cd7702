/*
 * Implements the socket layer on POSIX descriptors. resolve() turns a host and port into address
 * records through getaddrinfo, and tcp_connect, tcp_listen and udp_bind create the sockets that
 * Socket's methods then read, write and close. Every socket passes through open_socket or
 * accept_socket, which make it close-on-exec and, where the system has SO_NOSIGPIPE, keep a write
 * to a vanished peer from raising SIGPIPE; MSG_NOSIGNAL does the same per send on Linux. Each
 * blocking call is retried when a signal interrupts it with EINTR, so callers see only real
 * failures, reported as text built from errno by errno_text.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/socket.h"
#include "platform/socket_address_common.h"

// Linux suppresses SIGPIPE per call; BSD systems per socket (SO_NOSIGPIPE).
#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0
#endif

namespace orlith::platform {

namespace {

// Any record the system hands back through getsockname, recvfrom or getaddrinfo fits in
// SocketAddress's storage, so the clamp in from_sockaddr never cuts one short.
static_assert(sizeof(sockaddr_storage) <= sizeof(SocketAddress::storage));

// Reads errno when called, so it must run before anything else can overwrite errno;
// errno_text("bind") gives "bind: " followed by the system's text for the error.
std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Without SOCK_CLOEXEC (older BSDs) the flag is set right after creation;
// BSD systems suppress SIGPIPE per socket where Linux does it per send.
int prepare(int fd) {
    // A failed socket() or accept() result (-1) passes through untouched, with errno still
    // describing the failure.
    if (fd < 0) return fd;
#ifndef SOCK_CLOEXEC
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
#endif
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd;
}

// Every socket is made close-on-exec at birth, so no child started on
// another thread in between can inherit it.
int open_socket(int family, int type) {
#ifdef SOCK_CLOEXEC
    type |= SOCK_CLOEXEC;
#endif
    return prepare(::socket(family, type, 0));
}

// The peer's address is not collected; the accepted descriptor gets the same close-on-exec and
// SIGPIPE treatment as every other socket.
int accept_socket(int listener) {
#ifdef SOCK_CLOEXEC
    return prepare(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
#else
    return prepare(::accept(listener, nullptr, nullptr));
#endif
}

Result<void> set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
    // A zero timeval means "never time out" for SO_RCVTIMEO and SO_SNDTIMEO, so zero and negative
    // time-outs are raised to 1 ms. A time-out of 2500 ms gives tv_sec 2 and tv_usec 500000.
    const auto ms = std::max<std::chrono::milliseconds::rep>(timeout.count(), 1);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) != 0) return err(errno_text("setsockopt"));
    return Ok{};
}

// Shared by tcp_listen and udp_bind; the socket's family is taken from the address, so an IPv6
// address yields an IPv6 socket.
Result<Socket> bound_socket(const SocketAddress& at, int type) {
    Socket s(open_socket(sa_family_of(at), type));
    if (!s.valid()) return err(errno_text("socket"));
    const int fd = static_cast<int>(s.native_handle());
    if (type == SOCK_STREAM) {
        // SO_REUSEADDR lets a listener rebind a port whose earlier connections linger in
        // TIME_WAIT; its result is not checked and bind runs either way.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(fd, as_sockaddr(at), at.length) != 0) return err(errno_text("bind"));
    return s;
}

}  // namespace

Result<std::vector<SocketAddress>> resolve(std::string_view host, std::uint16_t port, Transport transport,
                                           AddressFamily family) {
    // The host is vetted by host_fault before the system is asked; the port goes in as a decimal
    // service string, port 80 giving "80", so getaddrinfo fills the port into every record.
    if (auto fault = host_fault(host)) return err(std::move(*fault));
    auto hints = resolver_hints<addrinfo>(transport, family);
    const std::string name(host);
    const std::string service = std::to_string(port);
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(name.c_str(), service.c_str(), &hints, &list);
    // getaddrinfo reports failure through its return code rather than errno, hence gai_strerror.
    if (rc != 0) return err(std::string("cannot resolve '") + name + "': " + ::gai_strerror(rc));
    std::vector<SocketAddress> out = resolved_addresses(list);
    ::freeaddrinfo(list);
    // An answer holding only families other than IPv4 and IPv6 counts as a failure.
    if (out.empty()) return err("cannot resolve '" + name + "': no address");
    return out;
}

void Socket::close() {
    // POSIX leaves the descriptor's state unspecified after EINTR from
    // close(); on Linux it is already released, so it is never retried.
    if (valid()) ::close(static_cast<int>(native_));
    // Resetting to kInvalid makes a second close() a no-op.
    native_ = kInvalid;
}

Result<void> Socket::set_read_timeout(std::chrono::milliseconds timeout) {
    return set_timeout(static_cast<int>(native_), SO_RCVTIMEO, timeout);
}

Result<void> Socket::set_write_timeout(std::chrono::milliseconds timeout) {
    return set_timeout(static_cast<int>(native_), SO_SNDTIMEO, timeout);
}

// send may take fewer bytes than given; the count returned tells the caller where to resume. On
// EINTR nothing was sent, so the same data is offered again.
Result<std::size_t> Socket::send_some(std::string_view data) {
    for (;;) {
        const ssize_t n = ::send(static_cast<int>(native_), data.data(), data.size(), MSG_NOSIGNAL);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return err(errno_text("send"));
    }
}

Result<std::size_t> Socket::receive(std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::recv(static_cast<int>(native_), buffer.data(), buffer.size(), 0);
        // On a stream socket, 0 means the peer closed its side; it is passed on as a zero count,
        // not as an error.
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return err(errno_text("recv"));
    }
}

Result<Socket> Socket::accept() {
    for (;;) {
        const int fd = accept_socket(static_cast<int>(native_));
        if (fd >= 0) return Socket(fd);
        if (errno != EINTR) return err(errno_text("accept"));
    }
}

Result<std::size_t> Socket::send_to(std::string_view data, const SocketAddress& to) {
    for (;;) {
        const ssize_t n = ::sendto(static_cast<int>(native_), data.data(), data.size(), MSG_NOSIGNAL,
                                   as_sockaddr(to), to.length);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return err(errno_text("sendto"));
    }
}

Result<std::size_t> Socket::receive_from(std::span<char> buffer, SocketAddress& from) {
    for (;;) {
        // The storage is fresh on each attempt; len comes back as the sender's record size, and
        // `from` is changed only when a datagram arrived.
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        const ssize_t n = ::recvfrom(static_cast<int>(native_), buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&ss), &len);
        if (n >= 0) {
            from = from_sockaddr(reinterpret_cast<const sockaddr*>(&ss), len);
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) return err(errno_text("recvfrom"));
    }
}

// After binding to port 0, this is how the port the system chose is read back.
Result<SocketAddress> Socket::local_address() const {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getsockname(static_cast<int>(native_), reinterpret_cast<sockaddr*>(&ss), &len) != 0) {
        return err(errno_text("getsockname"));
    }
    return from_sockaddr(reinterpret_cast<const sockaddr*>(&ss), len);
}

Result<Socket> tcp_connect(const SocketAddress& to) {
    Socket s(open_socket(sa_family_of(to), SOCK_STREAM));
    if (!s.valid()) return err(errno_text("socket"));
    const int fd = static_cast<int>(s.native_handle());
    if (::connect(fd, as_sockaddr(to), to.length) == 0) return s;
    if (errno != EINTR) return err(errno_text("connect"));
    // An interrupted connect goes on in the background; wait for its outcome.
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        // An infinite poll wait; POLLOUT fires once the connection is either made or refused.
        if (::poll(&p, 1, -1) >= 0) break;
        if (errno != EINTR) return err(errno_text("connect"));
    }
    int so_error = 0;
    socklen_t len = sizeof so_error;
    // The connect outcome sits in SO_ERROR; it is moved into errno so that errno_text reports it.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0 || so_error != 0) {
        errno = so_error;
        return err(errno_text("connect"));
    }
    return s;
}

Result<Socket> tcp_listen(const SocketAddress& at, int backlog) {
    auto s = bound_socket(at, SOCK_STREAM);
    // A bind failure is returned unchanged.
    if (!s) return s;
    // listen turns the bound stream socket into a listener, with backlog bounding the queue of
    // pending connections.
    if (::listen(static_cast<int>(s->native_handle()), backlog) != 0) return err(errno_text("listen"));
    return s;
}

Result<Socket> udp_bind(const SocketAddress& at) { return bound_socket(at, SOCK_DGRAM); }

}  // namespace orlith::platform
