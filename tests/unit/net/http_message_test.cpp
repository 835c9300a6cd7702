// The pure parts of the HTTP client: URL splitting, request texts and
// response bodies.
#include <gtest/gtest.h>

#include <string>

#include "net/http_client.h"

using namespace orlith::net;

TEST(HttpUrl, Split) {
    struct Case {
        std::string url, host;
        std::uint16_t port;
        std::string path;
    };
    const Case cases[] = {
        {"http://example.com:8080/api?x=1", "example.com", 8080, "/api?x=1"},
        {"example.com", "example.com", 80, "/"},
        {"http://example.com", "example.com", 80, "/"},
        {"example.com/a/b#frag", "example.com", 80, "/a/b#frag"},
        {"http://h/a b", "h", 80, "/a b"},
        {"https://x/y", "https", 80, "//x/y"},
        {"HTTP://x/y", "HTTP", 80, "//x/y"},
        {"http:/x", "http", 80, "/x"},
        {"h:99999/", "h", 80, "/"},
        {"h:abc/", "h", 80, "/"},
        {"h:/", "h", 80, "/"},
        {"h:+81/", "h", 81, "/"},
        {"h:-1/", "h", 80, "/"},
        {"h:0/", "h", 0, "/"},
        {"h:65535", "h", 65535, "/"},
        {"h:1:2/", "h", 80, "/"},
        {"http://", "", 80, "/"},
        {"", "", 80, "/"},
    };
    for (const auto& c : cases) {
        const HttpTarget t = split_http_url(c.url);
        EXPECT_EQ(t.host, c.host) << c.url;
        EXPECT_EQ(t.port, c.port) << c.url;
        EXPECT_EQ(t.path, c.path) << c.url;
    }
}

// The GET text carries the path with its query, a Host header without the port, a fixed User-Agent
// and Connection: close, and ends in a blank line.
TEST(HttpRequest, GetText) {
    EXPECT_EQ(
        build_get_request(split_http_url("http://example.com:8080/api?x=1")),
        "GET /api?x=1 HTTP/1.1\r\nHost: example.com\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n");
}

// Content-Length counts bytes, so the two-byte body gives 2. Content-Type comes before
// Content-Length, and Connection: close comes last.
TEST(HttpRequest, PostText) {
    const HttpTarget t = split_http_url("h/p");
    EXPECT_EQ(build_post_request(t, "", "text/plain"),
              "POST /p HTTP/1.1\r\nHost: h\r\nUser-Agent: Orlith/0.1\r\nContent-Type: text/plain\r\n"
              "Content-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(build_post_request(t, "\xC3\xA9", "a/b"),
              "POST /p HTTP/1.1\r\nHost: h\r\nUser-Agent: Orlith/0.1\r\nContent-Type: a/b\r\n"
              "Content-Length: 2\r\nConnection: close\r\n\r\n\xC3\xA9");
    // The body is counted, not scanned: line breaks in it are harmless.
    EXPECT_TRUE(build_post_request(t, "a\r\n\r\nGET / HTTP/1.1\r\n", "a/b").has_value());
}

// The target is rebuilt from the URL before each change, so only one field carries the line break
// at a time. Both builders must return nothing for a spoiled host, path or content type, and the
// sync calls must give empty text. is_header_safe is the check shown directly at the end.
TEST(HttpRequest, LineBreaksInHeaderValuesAreRefused) {
    for (const std::string bad : {"\r", "\n", "\r\n", "x\r\nX-Injected: 1"}) {
        HttpTarget t = split_http_url("h/p");
        t.host += bad;
        EXPECT_FALSE(build_get_request(t));
        EXPECT_FALSE(build_post_request(t, "", "a/b"));
        t = split_http_url("h/p");
        t.path += bad;
        EXPECT_FALSE(build_get_request(t));
        EXPECT_FALSE(build_post_request(t, "", "a/b"));
        t = split_http_url("h/p");
        EXPECT_FALSE(build_post_request(t, "", "a/b" + bad));
        EXPECT_EQ(http_get_sync("http://127.0.0.1:1/p" + bad + "x"), "");
        EXPECT_EQ(http_post_sync("http://127.0.0.1:1/p", "", "a" + bad), "");
    }
    EXPECT_TRUE(is_header_safe("text/plain; charset=utf-8"));
    EXPECT_FALSE(is_header_safe("a\nb"));
}

// The body is everything after the first CRLF blank line, and a bare LF pair counts only when no
// CRLF pair exists. With no blank line at all, the whole text comes back. A chunked
// Transfer-Encoding header switches to chunk decoding; it is matched in any case, but only with
// one space after the colon and only in the head. The invalid-utf-8 case shows a bad byte being
// replaced, not passed through.
TEST(HttpResponse, Body) {
    struct Case {
        const char* name;
        std::string raw, body;
    };
    const Case cases[] = {
        {"crlf head", "HTTP/1.1 200 OK\r\nA: b\r\n\r\nhello\r\n\r\nmore", "hello\r\n\r\nmore"},
        {"bare line feeds", "HTTP/1.1 200 OK\nA: b\n\nhello", "hello"},
        {"crlf wins over an earlier lf pair", "X\n\nY\r\n\r\nZ", "Z"},
        {"no blank line", "HTTP/1.1 200 OK\r\nA: b\r\n", "HTTP/1.1 200 OK\r\nA: b\r\n"},
        {"empty", "", ""},
        {"error page", "HTTP/1.1 404 Not Found\r\n\r\nmissing", "missing"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
         "hello world"},
        {"chunked any case", "HTTP/1.1 200 OK\r\ntRANSFER-eNCODING: CHUNKED\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         "abc"},
        {"chunked needs the space",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding:chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         "3\r\nabc\r\n0\r\n\r\n"},
        {"chunked header in the body only", "HTTP/1.1 200 OK\r\n\r\ntransfer-encoding: chunked",
         "transfer-encoding: chunked"},
        {"invalid utf-8",
         "H\r\n\r\na\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"character split over chunks",
         "H\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n\xC3\r\n1\r\n\xA9\r\n0\r\n\r\n", "\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(response_body(c.raw), c.body) << c.name;
}
