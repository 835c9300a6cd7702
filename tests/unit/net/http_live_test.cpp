// The HTTP client against real servers on 127.0.0.1: Python's http.server
// and a scripted server thread.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "loopback_peers.h"
#include "net/http_client.h"

using namespace orlith::net;
using orlith::net::testing::PythonHttpServer;
using orlith::net::testing::ScriptedHttpServer;
using orlith::net::testing::ScriptedReply;

namespace {

ScriptedReply reply(std::vector<std::string> pieces) {
    ScriptedReply r;
    r.pieces = std::move(pieces);
    return r;
}

}  // namespace

TEST(HttpLive, GetFromPythonHttpServer) {
    PythonHttpServer server;
    if (!server.running()) GTEST_SKIP() << "python3 http.server is not available";
    const std::string content = "hello from disk\n\xC3\xA9t\xC3\xA9\n";
    std::ofstream(server.root() / "hello.txt", std::ios::binary) << content;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(http_get_sync(base + "/hello.txt"), content);
    // Without the scheme the same URL works.
    EXPECT_EQ(http_get_sync("127.0.0.1:" + std::to_string(server.port()) + "/hello.txt"), content);
    // An error page is a body like any other.
    EXPECT_NE(http_get_sync(base + "/missing.txt").find("404"), std::string::npos);
}

TEST(HttpLive, GetSendsTheExactRequest) {
    ScriptedHttpServer server({reply({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"})});
    EXPECT_EQ(http_get_sync(server.url("/api?x=1")), "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(
        server.requests()[0],
        "GET /api?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n");
}

TEST(HttpLive, PostSendsTypeLengthAndBody) {
    ScriptedHttpServer server(
        {reply({"HTTP/1.1 201 Created\r\n", "Content-Type: text/plain\r\n\r\n", "stored"})});
    EXPECT_EQ(http_post_sync(server.url("/items"), "{\"name\":\"\xC3\xA9\"}", "application/json"), "stored");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "POST /items HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Orlith/0.1\r\n"
              "Content-Type: application/json\r\nContent-Length: 13\r\nConnection: close\r\n\r\n"
              "{\"name\":\"\xC3\xA9\"}");
}

TEST(HttpLive, ChunkedBodyArrivingInPieces) {
    // The "é" is split between two chunks, and the chunks between writes.
    ScriptedHttpServer server({reply({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "4\r\ncaf\xC3",
                                      "\r\n1\r\n", "\xA9\r\n", "3\r\n!!!\r\n0\r\n\r\n"})});
    EXPECT_EQ(http_get_sync(server.url("/")), "caf\xC3\xA9!!!");
}

TEST(HttpLive, ConnectionClosedEarly) {
    ScriptedHttpServer server({
        reply({"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial"}),          // body cut short
        reply({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nabc"}),  // inside a chunk
        reply({"HTTP/1.1 200 OK\r\nContent-Le"}),                                  // inside the head
        reply({}),                                                                 // nothing at all
    });
    EXPECT_EQ(http_get_sync(server.url("/1")), "partial");
    EXPECT_EQ(http_get_sync(server.url("/2")), "abc");
    EXPECT_EQ(http_get_sync(server.url("/3")), "HTTP/1.1 200 OK\r\nContent-Le");
    EXPECT_EQ(http_get_sync(server.url("/4")), "");
}

TEST(HttpLive, PeerClosingBeforeABigUploadNeitherSignalsNorHangs) {
    ScriptedReply closer;
    closer.close_before_reading = true;
    ScriptedHttpServer server({closer});
    // Far more than the socket buffers hold, so the send runs into the
    // closed peer; without SIGPIPE suppression the test process would die.
    const std::string body(16u << 20, 'x');
    EXPECT_EQ(http_post_sync(server.url("/upload"), body, "text/plain"), "");
}

TEST(HttpLive, SilentPeerKeepsWhatArrived) {
    ScriptedReply silent = reply({"HTTP/1.1 200 OK\r\n\r\nfirst part"});
    silent.hold_open = true;
    ScriptedHttpServer server({silent});
    const HttpTarget target = split_http_url(server.url("/"));
    const auto raw = http_exchange(target, *build_get_request(target), std::chrono::milliseconds(300));
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(response_body(*raw), "first part");
}

TEST(HttpLive, ResponsePastTheCeilingIsAFailure) {
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    ScriptedReply endless = reply({head});
    endless.endless = true;
    const std::string whole = head + std::string(1000, 'b');
    ScriptedHttpServer server({endless, reply({whole}), reply({whole})});
    const HttpTarget target = split_http_url(server.url("/"));
    const std::string request = *build_get_request(target);
    // A peer streaming without end is cut off once the ceiling is passed.
    EXPECT_FALSE(http_exchange(target, request, kIoTimeout, 1u << 20).has_value());
    // Up to the ceiling a response is kept; one byte more fails.
    EXPECT_EQ(http_exchange(target, request, kIoTimeout, whole.size()), whole);
    EXPECT_FALSE(http_exchange(target, request, kIoTimeout, whole.size() - 1).has_value());
}

TEST(HttpLive, ResponseOverManyReceivesComesBackWholeAndInOrder) {
    std::string whole = "HTTP/1.1 200 OK\r\n\r\n";
    for (int i = 0; whole.size() < (std::size_t{5} << 19); ++i) whole += std::to_string(i) + ',';
    ScriptedHttpServer server({reply({whole})});
    const HttpTarget target = split_http_url(server.url("/"));
    const auto raw = http_exchange(target, *build_get_request(target), kIoTimeout, whole.size());
    ASSERT_TRUE(raw.has_value());
    EXPECT_TRUE(*raw == whole);  // not EXPECT_EQ: a mismatch would print megabytes
}

TEST(HttpLive, UnreachableServerGivesEmptyText) {
    const std::string url = "http://127.0.0.1:" + std::to_string(orlith::net::testing::unused_port()) + "/";
    EXPECT_EQ(http_get_sync(url), "");
    EXPECT_EQ(http_post_sync(url, "x", "text/plain"), "");
    EXPECT_EQ(http_get_sync(""), "");
    EXPECT_EQ(http_get_sync("http://:80/"), "");
}

TEST(HttpLive, HeaderInjectionNeverReachesTheServer) {
    ScriptedHttpServer server({reply({"HTTP/1.1 200 OK\r\n\r\nreached"})});
    EXPECT_EQ(http_get_sync(server.url("/a\r\nX-Injected: 1")), "");
    EXPECT_EQ(http_get_sync(server.url("/a\nGET /b")), "");
    EXPECT_EQ(http_post_sync(server.url("/a"), "", "text/plain\r\nX-Injected: 1"), "");
    EXPECT_EQ(server.connections(), 0);
    // A clean request afterwards still works.
    EXPECT_EQ(http_get_sync(server.url("/a")), "reached");
    EXPECT_EQ(server.connections(), 1);
}
