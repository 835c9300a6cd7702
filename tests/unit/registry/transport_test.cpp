// Both transports against real peers on loopback: tests/peers/registry_server.py
// (Python's http.server), the real curl, and the scripted server of the
// network tests for replies no well-behaved server sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "loopback_peers.h"
#include "peers/peer_support.h"
#include "peers/registry_server.h"
#include "platform/env.h"
#include "platform/fs.h"
#include "registry/transport.h"

using namespace orlith;
namespace fs = std::filesystem;

namespace {

// A registry folder with one package in two versions.
struct Registry : ::testing::Test {
    // Each test gets its own scratch folder, holding both the registry root and the request log.
    test::ScratchDir dir{"registry"};
    // The archives hold non-text bytes, control bytes among them. v2 is 70005 bytes, more than a
    // 16-bit length can hold.
    std::string archive_v1 = std::string("plc\x01\x02", 5) + std::string(300, '\x7f');
    std::string archive_v2 = std::string("plc\x01\x03", 5) + std::string(70000, 'a');

    void SetUp() override {
        fs::create_directories(dir / "root/demo");
        ASSERT_TRUE(platform::write_file(dir / "root/demo/1.0.0.olpkg", archive_v1).ok());
        ASSERT_TRUE(platform::write_file(dir / "root/demo/1.2.0.olpkg", archive_v2).ok());
    }

    test::RegistryServer::Options options(const std::string& host = "127.0.0.1") {
        test::RegistryServer::Options o;
        o.host = host;
        o.root = dir / "root";
        o.log = dir / "requests.log";
        return o;
    }

    // The request heads the server saw, in order.
    std::vector<std::string> logged_heads() {
        std::vector<std::string> heads;
        std::ifstream in(dir / "requests.log");
        for (std::string line; std::getline(in, line);) {
            // Each line is JSON; the head is the "head" member, escaped.
            const std::size_t at = line.find("\"head\": \"");
            const std::size_t end = line.find("\", \"body_length\"");
            std::string head = line.substr(at + 9, end - at - 9);
            std::string plain;
            for (std::size_t i = 0; i < head.size(); ++i) {
                // \r and \n become CR and LF; for any other escape the backslash is dropped and
                // the next character kept.
                if (head[i] == '\\' && i + 1 < head.size()) {
                    const char c = head[++i];
                    plain += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
                } else {
                    plain += head[i];
                }
            }
            heads.push_back(plain);
        }
        return heads;
    }
};

TEST_F(Registry, BuiltInClientFetchesAndSendsTheExactRequest) {
    test::RegistryServer server(options());
    ASSERT_TRUE(server.running());
    // The find relies on the server writing its JSON with a space after each colon.
    const auto info = registry::fetch_url_text(server.url() + "/api/v1/packages/demo");
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_NE(info->find("\"version\": \"1.2.0\""), std::string::npos) << *info;

    const auto archive = registry::fetch_url_bytes(server.url() + "/api/v1/packages/demo/1.0.0/download");
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_EQ(*archive, archive_v1);
    const auto latest = registry::fetch_url_bytes(server.url() + "/api/v1/packages/demo/latest/download");
    ASSERT_TRUE(latest.ok());
    EXPECT_EQ(*latest, archive_v2);

    // Three heads: the info request and the two downloads; the missing-package request below comes
    // later. The exact comparison fails on any extra header. Host carries no port, and Connection:
    // close is sent.
    const auto heads = logged_heads();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0],
              "GET /api/v1/packages/demo HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Orlith/0.1\r\n"
              "Connection: close\r\n\r\n");

    const auto missing = registry::fetch_url_bytes(server.url() + "/api/v1/packages/nothing");
    ASSERT_FALSE(missing.ok());
    // A 404 reaches the caller through check_http_response's message, with the server's body
    // appended.
    EXPECT_EQ(missing.error(), "Registry request failed: HTTP/1.1 404 Not Found: no such package");
}

TEST_F(Registry, CurlFetchesFromOtherAddresses) {
    if (!registry::is_curl_available()) GTEST_SKIP() << "curl is not installed";
    test::RegistryServer server(options("127.0.0.2"));
    ASSERT_TRUE(server.running());
    // Confirms that this address really goes through curl before the fetch, so the checks below
    // describe curl's path.
    ASSERT_EQ(registry::choose_transport(server.url()), registry::Transport::curl);
    const auto archive = registry::fetch_url_bytes(server.url() + "/api/v1/packages/demo/latest/download");
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_EQ(*archive, archive_v2);
    const auto heads = logged_heads();
    ASSERT_EQ(heads.size(), 1u);
    // curl sends its own User-Agent, which tells the two transports apart in the log.
    EXPECT_EQ(heads[0].rfind("GET /api/v1/packages/demo/latest/download HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(heads[0].find("User-Agent: curl/"), std::string::npos);

    const auto missing = registry::fetch_url_bytes(server.url() + "/api/v1/packages/nothing");
    ASSERT_FALSE(missing.ok());
    // Failures through curl carry curl's numbered exit code; 22 is curl's code for an HTTP error
    // status when it fails on errors.
    EXPECT_EQ(missing.error().rfind("Download failed: curl: (22) ", 0), 0u) << missing.error();
    EXPECT_NE(missing.error().find("404"), std::string::npos);

    // An address that looks like an option is still fetched as an address.
    const auto dashed = registry::fetch_url_bytes("https://-h");
    ASSERT_FALSE(dashed.ok());
    // The message starts with curl's numbered error, so curl ran and tried "-h" as a host rather
    // than reading it as an option.
    EXPECT_EQ(dashed.error().rfind("Download failed: curl: (", 0), 0u) << dashed.error();
}

// A body that never ends, or never finishes, ends the request on both
// routes: the built-in client at its size ceiling or its deadline (small
// ones here), curl at the same ceiling.
TEST_F(Registry, EndlessAndSlowBodiesAreBounded) {
    auto o = options();
    o.mode = "endless";
    test::RegistryServer endless(o);
    ASSERT_TRUE(endless.running());
    // Opens a raw socket and sends a minimal GET itself, so read_until_close can be given small
    // limits directly. EXPECT is used, not ASSERT, because gtest's ASSERT only works in functions
    // that return void.
    auto request = [](const test::RegistryServer& server) {
        auto socket = registry::connect(registry::parse_address(server.url() + "/x"));
        EXPECT_TRUE(socket.ok()) << socket.error();
        EXPECT_TRUE(socket->send_all("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").ok());
        return std::move(socket).value();
    };
    auto big = request(endless);
    // 1 << 20 is 1048576, the number in the message.
    const auto too_large = registry::read_until_close(big, 1 << 20);
    ASSERT_FALSE(too_large.ok());
    EXPECT_EQ(too_large.error(), "response larger than 1048576 bytes");

    o.mode = "slow";
    test::RegistryServer slow(o);
    ASSERT_TRUE(slow.running());
    auto trickle = request(slow);
    // The slow server cannot finish within the one-second deadline given here; the message names
    // the deadline in seconds.
    const auto too_slow = registry::read_until_close(trickle, 1 << 20, std::chrono::seconds(1));
    ASSERT_FALSE(too_slow.ok());
    EXPECT_EQ(too_slow.error(), "no complete response within 1 seconds");

    // The curl part comes last, so the built-in checks above have already run when it is skipped.
    if (!registry::is_curl_available()) GTEST_SKIP() << "curl is not installed";
    // Announced past the ceiling: curl stops before the body.
    test::RegistryServer elsewhere(options("127.0.0.2"));
    ASSERT_TRUE(elsewhere.running());
    // The /__mode/endless request switches this server for the fetch that follows.
    ASSERT_TRUE(registry::fetch_url_bytes(elsewhere.url() + "/__mode/endless").ok());
    const auto announced = registry::fetch_url_bytes(elsewhere.url() + "/x");
    ASSERT_FALSE(announced.ok());
    EXPECT_EQ(announced.error(), "Failed to read HTTP response: response larger than 1073741824 bytes");
    // The fetch arguments include --max-time, so a body that trickles in through curl also meets a
    // deadline.
    const auto args = registry::curl_fetch_arguments("u");
    EXPECT_NE(std::find(args.begin(), args.end(), "--max-time"), args.end());
    // Whatever curl lets through, no more than the ceiling is kept.
    const auto run = registry::run_curl({"-s", "--", endless.url() + "/x"}, std::nullopt, 1 << 20);
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_TRUE(run->output_overflow);
    EXPECT_LE(run->out.size(), std::size_t{1} << 20);
}

TEST_F(Registry, WithoutCurlOnThePath) {
    test::RegistryServer server(options("127.0.0.2"));
    ASSERT_TRUE(server.running());
    // PATH is pointed at an empty folder to hide curl. Both fetches run before PATH is restored,
    // and the ASSERTs come after, so a failure does not leave PATH altered. If PATH was unset, a
    // fixed value is set rather than unsetting it.
    const auto saved_path = platform::get_env("PATH");
    fs::create_directories(dir / "empty_bin");
    ASSERT_TRUE(platform::set_env("PATH", platform::path_to_utf8(dir / "empty_bin")).ok());

    EXPECT_FALSE(registry::is_curl_available());
    const auto https = registry::fetch_url_bytes("https://127.0.0.1:9/x");
    const auto fallback = registry::fetch_url_bytes(server.url() + "/api/v1/packages/demo/1.0.0/download");
    ASSERT_TRUE(platform::set_env("PATH", saved_path.value_or("/usr/bin:/bin")).ok());

    ASSERT_FALSE(https.ok());
    // https has no built-in route, so the fetch still tries to start curl and reports the system's
    // message for the missing program.
    EXPECT_EQ(https.error(), "curl error: No such file or directory");
    ASSERT_TRUE(fallback.ok()) << fallback.error();
    EXPECT_EQ(*fallback, archive_v1);
    const auto heads = logged_heads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_NE(heads[0].find("Host: 127.0.0.2\r\nUser-Agent: Orlith/0.1\r\n"), std::string::npos);
}

TEST_F(Registry, ServerSwitchesReachTheCaller) {
    test::RegistryServer server(options());
    ASSERT_TRUE(server.running());
    // Each /__mode request changes how the server answers later ones. In 404 mode requests fail;
    // empty mode gives an empty body that still succeeds. In html mode fetch_url_text accepts the
    // page, so spotting HTML is left to the JSON readers.
    ASSERT_TRUE(registry::fetch_url_bytes(server.url() + "/__mode/404").ok());
    const auto failed = registry::fetch_url_bytes(server.url() + "/api/v1/packages/demo");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Registry request failed: HTTP/1.1 404 Not Found: no such package");
    ASSERT_TRUE(registry::fetch_url_bytes(server.url() + "/__mode/empty").ok());
    EXPECT_EQ(registry::fetch_url_bytes(server.url() + "/api/v1/packages/demo").value(), "");
    ASSERT_TRUE(registry::fetch_url_bytes(server.url() + "/__mode/html").ok());
    EXPECT_EQ(registry::fetch_url_text(server.url() + "/api/v1/packages/demo").value().rfind("<!DOCTYPE html>", 0), 0u);
}

using net::testing::ScriptedHttpServer;
using net::testing::ScriptedReply;

TEST(RegistryBuiltIn, RawRepliesFromAScriptedServer) {
    // Replies that a normal server does not send, served in order to the four requests below: a
    // head ended by LF only, a reply with no blank line, and an invalid byte in the body, once for
    // bytes and once for text.
    ScriptedHttpServer server({
        ScriptedReply{false, {"HTTP/1.1 500 Oops\nX-A: b\n\nbroken\n"}, false},
        ScriptedReply{false, {"HTTP/1.1 404 Not Found\nno blank line"}, false},
        ScriptedReply{false, {"HTTP/1.1 200 OK\r\n\r\n\xff"}, false},
        ScriptedReply{false, {"HTTP/1.1 200 OK\r\n\r\n\xff"}, false},
    });
    const auto lf = registry::fetch_url_bytes(server.url("/a"));
    ASSERT_FALSE(lf.ok());
    EXPECT_EQ(lf.error(), "Registry request failed: HTTP/1.1 500 Oops: broken");
    // With no blank line, the whole reply comes back as the body and its 404 is not checked, as in
    // the check_http_response table.
    EXPECT_EQ(registry::fetch_url_bytes(server.url("/b")).value(), "HTTP/1.1 404 Not Found\nno blank line");
    // fetch_url_bytes keeps the invalid byte, while fetch_url_text rejects it with utf8::fault's
    // wording.
    EXPECT_EQ(registry::fetch_url_bytes(server.url("/c")).value(), "\xff");
    const auto text = registry::fetch_url_text(server.url("/d"));
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), "Invalid UTF-8 in response: invalid utf-8 sequence of 1 bytes from index 0");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], "GET /a HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n");
}

TEST(RegistryBuiltIn, SilentServerTimesOut) {
    ScriptedHttpServer server({ScriptedReply{false, {"HTTP/1.1 200 OK\r\n\r\npartial"}, true}});
    const auto result = registry::fetch_url_bytes(server.url("/slow"));
    ASSERT_FALSE(result.ok());
    // Only the start of the message is fixed; the rest names why the read stopped.
    EXPECT_EQ(result.error().rfind("Failed to read HTTP response: ", 0), 0u) << result.error();
}

TEST(RegistryBuiltIn, ConnectionAndAddressFailures) {
    // Nothing listens on an unused port, so the connection fails. The message quotes host and port
    // and then appends the system's reason.
    const std::uint16_t port = net::testing::unused_port();
    const auto refused = registry::fetch_url_bytes("http://127.0.0.1:" + std::to_string(port) + "/x");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().rfind("Could not connect to '127.0.0.1:" + std::to_string(port) + "': ", 0), 0u)
        << refused.error();

    ScriptedHttpServer server({});
    // A line break in the address is refused before connecting: the server saw no connection, so
    // the extra header line never goes out.
    const auto injected = registry::fetch_url_bytes(server.url("/x\r\nX-Evil: 1"));
    ASSERT_FALSE(injected.ok());
    EXPECT_EQ(injected.error(), "Failed to send HTTP request: the address holds a line break");
    EXPECT_EQ(server.connections(), 0);
}

TEST(RegistryBuiltIn, ResponseSizeCeiling) {
    ScriptedHttpServer server({ScriptedReply{false, {std::string(100, 'x')}, false}});
    auto socket = registry::connect(registry::parse_address(server.url("/")));
    ASSERT_TRUE(socket.ok()) << socket.error();
    ASSERT_TRUE(socket->send_all("GET / HTTP/1.1\r\n\r\n").ok());
    // A 100-byte reply against a 10-byte limit fails, and the message names the limit.
    const auto read = registry::read_until_close(*socket, 10);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "response larger than 10 bytes");
}

}  // namespace
