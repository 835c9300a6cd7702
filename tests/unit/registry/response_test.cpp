/*
 * Tests, without any network, how a raw HTTP reply is judged, how an address is split, and which
 * transport an address gets. check_http_response finds the end of the head and fails only on a 4xx
 * or 5xx status. Its error quotes the status line and the trimmed body. parse_address falls back
 * to port 80 and to the path "/" where the address gives none that is usable. choose_transport
 * picks by the address's prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "registry/transport.h"

using namespace orlith;

namespace {

TEST(CheckHttpResponse, StatusTable) {
    struct Case {
        std::string raw;
        bool ok;
        std::string result;  // the body, or the error text
    };
    // Only statuses 400 to 599 fail; 302, 399, a non-number, 70000 and a missing status all pass,
    // while "+401" is read as 401. A body of only white space leaves ": body" out of the error.
    // The head ends at the first CRLF CRLF if there is one, else at LF LF. With neither, the whole
    // reply is the body and its status goes unchecked. Invalid bytes are replaced with U+FFFD in
    // error text, but a passing body keeps NUL and 0xFF as they are.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, "hello"},
        {"HTTP/1.1 404 Not Found\r\n\r\nno such package", false,
         "Registry request failed: HTTP/1.1 404 Not Found: no such package"},
        {"HTTP/1.1 404 Not Found\r\n\r\n", false, "Registry request failed: HTTP/1.1 404 Not Found"},
        {"HTTP/1.1 500 Oops\r\n\r\n \n\t ", false, "Registry request failed: HTTP/1.1 500 Oops"},
        {"HTTP/1.1 400 Bad\r\n\r\n  padded body \n", false, "Registry request failed: HTTP/1.1 400 Bad: padded body"},
        {"HTTP/1.1 +401 Who\r\n\r\nx", false, "Registry request failed: HTTP/1.1 +401 Who: x"},
        {"HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", true, ""},
        {"HTTP/1.1 399 Odd\r\n\r\nbody", true, "body"},
        {"HTTP/1.1 abc Odd\r\n\r\nbody", true, "body"},
        {"HTTP/1.1 70000 Big\r\n\r\nbody", true, "body"},
        {"HTTP/1.1\r\n\r\nbody", true, "body"},
        {"HTTP/1.1 503 Busy\n\nLF only", false, "Registry request failed: HTTP/1.1 503 Busy: LF only"},
        // The first "\r\n\r\n" wins over an earlier "\n\n".
        {"HTTP/1.1 200 OK\nA: b\n\n\r\n\r\nrest", true, "rest"},
        {"HTTP/1.1 200 OK\r\n\r\nfirst\r\n\r\nsecond", true, "first\r\n\r\nsecond"},
        {"HTTP/1.1 404 Not Found\nno blank line at all", true, "HTTP/1.1 404 Not Found\nno blank line at all"},
        {"", true, ""},
        {"HTTP/1.1 404 \xff\r\n\r\n\xfe", false, "Registry request failed: HTTP/1.1 404 \xEF\xBF\xBD: \xEF\xBF\xBD"},
        {std::string("HTTP/1.1 200 OK\r\n\r\n\x00\xff", 21), true, std::string("\x00\xff", 2)},
    };
    for (const Case& c : cases) {
        const auto result = registry::check_http_response(c.raw);
        ASSERT_EQ(result.ok(), c.ok) << c.raw;
        EXPECT_EQ(c.ok ? result.value() : result.error(), c.result) << c.raw;
    }
}

TEST(RegistryAddress, BuiltInParsing) {
    struct Case {
        const char* url;
        const char* host;
        std::uint16_t port;
        const char* path;
    };
    const Case cases[] = {
        {"http://localhost:8080/api/v1", "localhost", 8080, "/api/v1"},
        {"http://127.0.0.1", "127.0.0.1", 80, "/"},
        {"http://127.0.0.1:", "127.0.0.1", 80, "/"},
        {"http://127.0.0.1:70000/x", "127.0.0.1", 80, "/x"},
        {"http://127.0.0.1:+81/x", "127.0.0.1", 81, "/x"},
        {"http://h:8a/x?q=1", "h", 80, "/x?q=1"},
        {"registry.example:9000/p", "registry.example", 9000, "/p"},
        {"HTTP://h/p", "HTTP", 80, "//h/p"},
    };
    for (const Case& c : cases) {
        const net::HttpTarget t = registry::parse_address(c.url);
        EXPECT_EQ(t.host, c.host) << c.url;
        EXPECT_EQ(t.port, c.port) << c.url;
        EXPECT_EQ(t.path, c.path) << c.url;
    }
}

TEST(RegistryAddress, TransportChoiceByPrefix) {
    EXPECT_EQ(registry::choose_transport("https://127.0.0.1/x"), registry::Transport::curl);
    EXPECT_EQ(registry::choose_transport("http://127.0.0.1:9/x"), registry::Transport::builtin);
    EXPECT_EQ(registry::choose_transport("http://localhost"), registry::Transport::builtin);
    EXPECT_EQ(registry::choose_transport("http://localhost.example.org/"), registry::Transport::builtin);
    EXPECT_EQ(registry::choose_transport("http://127.0.0.10/"), registry::Transport::builtin);
    const auto other = registry::is_curl_available() ? registry::Transport::curl : registry::Transport::builtin;
    EXPECT_EQ(registry::choose_transport("http://127.0.0.2:9/"), other);
}

}  // namespace
