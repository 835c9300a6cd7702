// The socket table behind the net_ built-ins, against loopback echo peers.
#include "net/socket_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "loopback_peers.h"

using namespace orlith::net;
using orlith::net::testing::TcpEchoServer;
using orlith::net::testing::UdpEchoServer;
using orlith::net::testing::unused_port;

namespace {

// The text that recv and url_decode give in place of each byte that does not complete a valid
// UTF-8 character, as the split-character and %FF cases show.
const std::string kReplacement = "\xEF\xBF\xBD";

// Receives until `expected` bytes arrived or the peer stops sending.
std::string recv_all(SocketTable& table, std::int64_t handle, std::size_t expected) {
    // The loop is capped at 1000 calls so a peer that sends less than `expected` cannot keep the
    // test waiting forever.
    std::string data;
    for (int i = 0; i < 1000 && data.size() < expected; ++i) {
        // Each call asks for kMaxReceive bytes, so a 200000-byte echo still needs several calls,
        // since one recv returns at most 65536 bytes.
        const std::string part = table.recv(handle, SocketTable::kMaxReceive);
        // An empty part means the peer closed or the table's time-out passed, so the result may be
        // shorter than `expected`.
        if (part.empty()) break;
        data += part;
    }
    return data;
}

}  // namespace

// Handles are numbered from 1 per table, and a failed call takes no number. After the seven
// failures below, udp_bind still gets 2. A closed handle's number is not given out again: after
// close(1) the next handle is 4.
TEST(SocketTable, HandlesCountFromOneAndFailuresTakeNone) {
    TcpEchoServer echo;
    SocketTable table;
    EXPECT_EQ(table.tcp_connect("127.0.0.1", echo.port()), 1);
    // unused_port gives a port with no listener, so the connect is refused.
    EXPECT_EQ(table.tcp_connect("127.0.0.1", unused_port()), -1);
    EXPECT_EQ(table.tcp_listen(-1), -1);
    // Ports above 65535, or below 0, fail before any socket is made. This holds for listen, bind
    // and connect alike.
    EXPECT_EQ(table.tcp_listen(70000), -1);
    EXPECT_EQ(table.udp_bind(65536), -1);
    EXPECT_EQ(table.tcp_connect("127.0.0.1", -1), -1);
    EXPECT_EQ(table.tcp_connect("127.0.0.1", 65536), -1);
    EXPECT_EQ(table.tcp_connect("", echo.port()), -1);
    EXPECT_EQ(table.tcp_connect(std::string("127.0.0.1\0x", 11), echo.port()), -1);
    EXPECT_EQ(table.udp_bind(0), 2);
    EXPECT_EQ(table.tcp_connect("localhost", echo.port()), 3);
    table.close(1);
    // A host written in brackets is accepted like the bare address.
    EXPECT_EQ(table.tcp_connect("[127.0.0.1]", echo.port()), 4);
    // Handles 2, 3 and 4 remain, because handle 1 was closed.
    EXPECT_EQ(table.size(), 3u);
}

TEST(SocketTable, TcpEcho) {
    TcpEchoServer echo;
    SocketTable table;
    const auto h = table.tcp_connect(defaults::kHost, echo.port());
    ASSERT_GT(h, 0);
    EXPECT_EQ(table.kind(h), SocketKind::tcp_stream);
    // send counts bytes, not characters. The text holds a two-byte character, so the result is 6,
    // not 5.
    EXPECT_EQ(table.send(h, "h\xC3\xA9llo"), 6);
    EXPECT_EQ(recv_all(table, h, 6), "h\xC3\xA9llo");
    // An empty send is a success of 0 bytes, not the failure value -1.
    EXPECT_EQ(table.send(h, ""), 0);

    const std::string big(200000, 'z');
    EXPECT_EQ(table.send(h, big), 200000);
    EXPECT_EQ(recv_all(table, h, big.size()), big);
}

TEST(SocketTable, ReceiveSizeIsClamped) {
    TcpEchoServer echo;
    SocketTable table;
    const auto h = table.tcp_connect("127.0.0.1", echo.port());
    ASSERT_GT(h, 0);
    ASSERT_EQ(table.send(h, "abc"), 3);
    // A size of 0 or below is raised to 1. The three calls below therefore take one byte each.
    EXPECT_EQ(table.recv(h, 0), "a");
    EXPECT_EQ(table.recv(h, -5), "b");
    EXPECT_EQ(table.recv(h, 1), "c");

    const std::string big(150000, 'q');
    ASSERT_EQ(table.send(h, big), 150000);
    std::size_t total = 0;
    for (int i = 0; i < 1000 && total < big.size(); ++i) {
        // Asking for 1000000 bytes is clamped, so no part is longer than 65536 bytes.
        const std::string part = table.recv(h, 1000000);
        ASSERT_FALSE(part.empty());
        EXPECT_LE(part.size(), 65536u);
        total += part.size();
    }
    EXPECT_EQ(total, big.size());
}

// Each recv decodes only the bytes it received. Read one byte at a time, the two bytes of one
// character become two replacements rather than being joined across calls.
TEST(SocketTable, CharacterSplitAcrossReceivesBecomesReplacements) {
    TcpEchoServer echo;
    SocketTable table;
    const auto h = table.tcp_connect("127.0.0.1", echo.port());
    ASSERT_EQ(table.send(h, "\xC3\xA9"), 2);
    EXPECT_EQ(table.recv(h, 1), kReplacement);
    EXPECT_EQ(table.recv(h, 1), kReplacement);
}

TEST(SocketTable, ListenAcceptAndTalk) {
    SocketTable server;
    SocketTable client;
    // Port 0 lets the system choose a free port, which local_port then reports. The two tables
    // number their handles independently, so both start at 1.
    const auto listener = server.tcp_listen(0);
    ASSERT_EQ(listener, 1);
    EXPECT_EQ(server.kind(listener), SocketKind::tcp_listener);
    const auto port = server.local_port(listener);
    ASSERT_TRUE(port.has_value());
    ASSERT_NE(*port, 0);

    const auto c = client.tcp_connect("127.0.0.1", *port);
    ASSERT_EQ(c, 1);
    const auto s = server.tcp_accept(listener);
    ASSERT_EQ(s, 2);
    EXPECT_EQ(client.send(c, "ping"), 4);
    EXPECT_EQ(recv_all(server, s, 4), "ping");
    EXPECT_EQ(server.send(s, "pong"), 4);
    EXPECT_EQ(recv_all(client, c, 4), "pong");

    // A peer that has closed gives the empty text at once, and the stream
    // stays in the table.
    server.close(s);
    // A closed peer gives "" at once, not after a time-out. The table keeps the stream, so the
    // caller must still close it.
    EXPECT_EQ(client.recv(c, 100), "");
    EXPECT_EQ(client.kind(c), SocketKind::tcp_stream);

    // A second listener on the same port fails and takes no handle.
    EXPECT_EQ(server.tcp_listen(*port), -1);
    // The refused listen took no handle, so this bind gets 3.
    EXPECT_EQ(server.udp_bind(0), 3);
}

TEST(SocketTable, SilentPeerTimesOut) {
    // Both tables wait 150 ms before giving up on a silent peer. Here, neither side sends before
    // its recv.
    SocketTable server(std::chrono::milliseconds(150));
    const auto listener = server.tcp_listen(0);
    SocketTable client(std::chrono::milliseconds(150));
    // local_port is dereferenced without a check, because a listen on port 0 is expected to
    // succeed.
    const auto c = client.tcp_connect("127.0.0.1", *server.local_port(listener));
    ASSERT_GT(c, 0);
    const auto s = server.tcp_accept(listener);
    ASSERT_GT(s, 0);
    EXPECT_EQ(client.recv(c, 10), "");
    EXPECT_EQ(server.recv(s, 10), "");
    // Time-outs leave the streams usable.
    EXPECT_EQ(client.send(c, "late"), 4);
    EXPECT_EQ(recv_all(server, s, 4), "late");
}

TEST(SocketTable, UdpEcho) {
    UdpEchoServer echo;
    SocketTable table;
    const auto h = table.udp_bind(defaults::kUdpBindPort);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(table.kind(h), SocketKind::udp);
    const auto local = table.local_port(h);
    // local_port reports the port the socket actually bound, which is never 0.
    ASSERT_TRUE(local && *local != 0);

    // As for TCP, the count is in bytes: seven, for six characters.
    EXPECT_EQ(table.udp_send_to(h, "127.0.0.1", echo.port(), "d\xC3\xA9gram"), 7);
    const ReceivedDatagram got = table.udp_recv_from(h, defaults::kReceiveMax);
    EXPECT_EQ(got.data, "d\xC3\xA9gram");
    // The sender is reported in dotted IPv4 form, together with the echo server's port.
    EXPECT_EQ(got.sender_ip, "127.0.0.1");
    EXPECT_EQ(got.sender_port, echo.port());

    // A name whose addresses may include IPv6 ones still reaches the IPv4 peer.
    EXPECT_EQ(table.udp_send_to(h, "localhost", echo.port(), "x"), 1);
    EXPECT_EQ(table.udp_recv_from(h, 100).data, "x");

    // A datagram longer than the buffer is cut to the buffer's size.
    EXPECT_EQ(table.udp_send_to(h, "127.0.0.1", echo.port(), "abcdef"), 6);
    // A buffer size of 0 is raised to 1, so only the first byte of the six-byte datagram is
    // returned.
    EXPECT_EQ(table.udp_recv_from(h, 0).data, "a");

    EXPECT_EQ(table.udp_send_to(h, "127.0.0.1", 70000, "x"), -1);
    EXPECT_EQ(table.udp_send_to(h, "127.0.0.1", -1, "x"), -1);
    EXPECT_EQ(table.udp_send_to(h, "", echo.port(), "x"), -1);
    // An IPv6 literal gives -1, while "localhost" above still reaches the IPv4 peer.
    EXPECT_EQ(table.udp_send_to(h, "::1", echo.port(), "x"), -1);
}

TEST(SocketTable, UdpNothingArrivingGivesTheFailureTuple) {
    SocketTable table(std::chrono::milliseconds(150));
    const auto h = table.udp_bind(0);
    ASSERT_GT(h, 0);
    // When nothing arrives within the 150 ms time-out, the result is empty data, an empty address
    // and port -1.
    EXPECT_EQ(table.udp_recv_from(h, 100), (ReceivedDatagram{"", "", -1}));
}

TEST(SocketTable, WrongKindsAndUnknownHandles) {
    TcpEchoServer echo;
    SocketTable table;
    const auto stream = table.tcp_connect("127.0.0.1", echo.port());
    const auto listener = table.tcp_listen(0);
    const auto udp = table.udp_bind(0);
    ASSERT_EQ(stream, 1);
    ASSERT_EQ(listener, 2);
    ASSERT_EQ(udp, 3);
    // A default-constructed ReceivedDatagram stands for the failure result. Each failed
    // udp_recv_from below must compare equal to it.
    const ReceivedDatagram failed;

    // A handle of the wrong kind fails exactly like an unknown one: send gives -1 and recv gives
    // "". Handle 0 is never valid, because numbering starts at 1.
    for (const std::int64_t h : {listener, udp, std::int64_t{-1}, std::int64_t{0}, std::int64_t{99}}) {
        EXPECT_EQ(table.send(h, "x"), -1) << h;
        EXPECT_EQ(table.recv(h, 10), "") << h;
    }
    for (const std::int64_t h : {stream, udp, std::int64_t{-1}, std::int64_t{99}}) {
        EXPECT_EQ(table.tcp_accept(h), -1) << h;
    }
    for (const std::int64_t h : {stream, listener, std::int64_t{-1}, std::int64_t{99}}) {
        EXPECT_EQ(table.udp_send_to(h, "127.0.0.1", echo.port(), "x"), -1) << h;
        EXPECT_EQ(table.udp_recv_from(h, 10), failed) << h;
    }
    // Failed calls neither add entries nor remove them.
    EXPECT_EQ(table.size(), 3u);

    // Closing twice, or an unknown handle, does nothing; a closed handle
    // then fails every call.
    table.close(stream);
    table.close(stream);
    table.close(-1);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.send(stream, "x"), -1);
    EXPECT_EQ(table.recv(stream, 10), "");
    EXPECT_FALSE(table.kind(stream));
    EXPECT_FALSE(table.local_port(stream));
    // The next handle is 4: closed numbers are not reused.
    EXPECT_EQ(table.tcp_connect("127.0.0.1", echo.port()), 4);
}

TEST(SocketTable, DroppingTheTableClosesItsSockets) {
    std::uint16_t port = 0;
    {
        SocketTable table;
        const auto listener = table.tcp_listen(0);
        ASSERT_GT(listener, 0);
        port = *table.local_port(listener);
        // While the table is alive, its listener takes connections even before any accept.
        SocketTable probe;
        EXPECT_GT(probe.tcp_connect("127.0.0.1", port), 0);
    }
    SocketTable probe;
    // Once the table is destroyed, its listener is closed, so a connect to the same port is
    // refused.
    EXPECT_EQ(probe.tcp_connect("127.0.0.1", port), -1);
}
