// The platform socket layer and address texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "loopback_peers.h"
#include "net/address.h"
#include "platform/socket.h"
#include "platform/spawn.h"

using namespace orlith;
using namespace orlith::platform;

namespace {

// Whether a child process started now holds descriptor `fd` open.
std::string child_sees(std::intptr_t fd) {
    // The shell checks /proc/self/fd, which lists its own open descriptors. The returned text ends
    // in a newline, and a spawn failure gives text that never matches "closed\n".
    SpawnOptions capture;
    capture.capture_output = true;
    auto r = run_process({"/bin/sh", "-c", "if [ -e /proc/self/fd/$0 ]; then echo open; else echo closed; fi",
                          std::to_string(fd)},
                         capture);
    return r ? r->out : "spawn failed";
}

}  // namespace

// A default SocketAddress has empty ip text and port 0. resolve refuses an empty host, a host with
// an embedded NUL byte, and a family filter that rules out the only address.
TEST(PlatformSocket, AddressBasics) {
    const SocketAddress any = SocketAddress::ipv4_any(5);
    EXPECT_EQ(any.ip_text(), "0.0.0.0");
    EXPECT_EQ(any.port(), 5);
    EXPECT_EQ(any.family(), AddressFamily::ipv4);
    EXPECT_EQ(SocketAddress::ipv4_loopback(65535).ip_text(), "127.0.0.1");
    EXPECT_EQ(SocketAddress{}.ip_text(), "");
    EXPECT_EQ(SocketAddress{}.port(), 0);

    auto v6 = resolve("::1", 80, Transport::tcp);
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->front().ip_text(), "::1");
    EXPECT_EQ(v6->front().family(), AddressFamily::ipv6);
    EXPECT_EQ(v6->front().port(), 80);

    EXPECT_FALSE(resolve("", 80, Transport::tcp));
    EXPECT_FALSE(resolve(std::string("127.0.0.1\0", 10), 80, Transport::tcp));
    EXPECT_FALSE(resolve("::1", 80, Transport::udp, AddressFamily::ipv4));
}

// Covers a listening, a connecting, an accepted and a UDP socket. Each must read as closed from
// the child, which needs /proc, hence the skip.
TEST(PlatformSocket, SocketsAreNotInheritedByChildren) {
    if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc";
    auto listener = tcp_listen(SocketAddress::ipv4_loopback(0));
    ASSERT_TRUE(listener);
    auto client = tcp_connect(*listener->local_address());
    ASSERT_TRUE(client);
    auto accepted = listener->accept();
    ASSERT_TRUE(accepted);
    auto udp = udp_bind(SocketAddress::ipv4_loopback(0));
    ASSERT_TRUE(udp);
    for (const Socket* s : {&*listener, &*client, &*accepted, &*udp}) {
        EXPECT_EQ(child_sees(s->native_handle()), "closed\n") << s->native_handle();
    }
}

// The accepted end is closed at once, and sends then run until one fails, bounded at 1000 blocks
// of 64 KiB. Getting past the loop at all shows no signal ended the process.
TEST(PlatformSocket, SendToAClosedPeerFailsWithoutASignal) {
    auto listener = tcp_listen(SocketAddress::ipv4_loopback(0));
    ASSERT_TRUE(listener);
    auto client = tcp_connect(*listener->local_address());
    ASSERT_TRUE(client);
    listener->accept()->close();
    const std::string block(65536, 'x');
    bool failed = false;
    for (int i = 0; i < 1000 && !failed; ++i) failed = !client->send_some(block);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(client->send_all(block));
}

// After a move the source is invalid and the target holds the same descriptor. Closing an already
// closed socket must not fail.
TEST(PlatformSocket, MovedSocketOwnsTheDescriptor) {
    auto udp = udp_bind(SocketAddress::ipv4_loopback(0));
    ASSERT_TRUE(udp);
    const auto fd = udp->native_handle();
    Socket moved = std::move(*udp);
    EXPECT_FALSE(udp->valid());
    EXPECT_EQ(moved.native_handle(), fd);
    Socket other;
    other = std::move(moved);
    EXPECT_TRUE(other.valid());
    other.close();
    EXPECT_FALSE(other.valid());
    other.close();
}

// Accepts digits from 0 to 65535 with one optional leading plus and any leading zeros. Surrounding
// spaces, a minus, other characters and overflowing text fail.
TEST(NetAddress, ParsePort) {
    struct Case {
        std::string text;
        std::optional<std::uint16_t> port;
    };
    const Case cases[] = {
        {"0", 0},
        {"80", 80},
        {"+81", 81},
        {"0080", 80},
        {"65535", 65535},
        {"65536", std::nullopt},
        {"99999", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {" 80", std::nullopt},
        {"80 ", std::nullopt},
        {"8a", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(net::parse_port(c.text), c.port) << c.text;
}

// address_text joins host and port without checking the port. A bare IPv6 text like "::1:82" still
// gives port 82, and brackets around a host are removed. A missing, empty or out-of-range port and
// an empty host fail.
TEST(NetAddress, ResolveAddressText) {
    EXPECT_EQ(net::address_text("h", -5), "h:-5");
    auto v4 = net::resolve_address_text("127.0.0.1:8080", Transport::tcp);
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->front().ip_text(), "127.0.0.1");
    EXPECT_EQ(v4->front().port(), 8080);
    auto v6 = net::resolve_address_text("[::1]:+81", Transport::tcp);
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->front().ip_text(), "::1");
    EXPECT_EQ(v6->front().port(), 81);
    auto bare_v6 = net::resolve_address_text("::1:82", Transport::udp);
    ASSERT_TRUE(bare_v6);
    EXPECT_EQ(bare_v6->front().port(), 82);
    for (const char* bad : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:-1", "127.0.0.1:65536", ":80", "[]:80"}) {
        EXPECT_FALSE(net::resolve_address_text(bad, Transport::tcp)) << bad;
    }
}

// The connect must move on to the next resolved address when one fails, and return nothing when
// none connects.
TEST(NetAddress, ConnectTriesEachAddress) {
    net::testing::TcpEchoServer echo;
    // "localhost" may resolve to ::1 first, where nothing listens.
    auto s = net::connect_address_text("localhost:" + std::to_string(echo.port()));
    ASSERT_TRUE(s);
    EXPECT_FALSE(net::connect_address_text("127.0.0.1:" + std::to_string(net::testing::unused_port())));
}
