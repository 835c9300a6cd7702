// A blocking HTTP/1.1 client over plain TCP (no TLS). Every failure gives the
// empty text; nothing here keeps state, so calls may run on many threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlith::net {

// Read and write time-out of every connection the network built-ins make.
inline constexpr std::chrono::milliseconds kIoTimeout{5000};

// The largest response the client keeps: a peer that sends more (or streams
// without end) makes the exchange fail instead of filling memory.
inline constexpr std::size_t kMaxResponseBytes = std::size_t{256} << 20;

// GET of `url`; the response body (chunked encoding decoded, invalid UTF-8
// as U+FFFD), or the empty text when the URL is refused, no request could be
// sent or the response is larger than kMaxResponseBytes. The status line is
// not examined.
std::string http_get_sync(std::string_view url);

// POST of `body` with `content_type` to `url`; the result as for GET.
std::string http_post_sync(std::string_view url, std::string_view body, std::string_view content_type);

// Where a URL points: an optional lower-case "http://" dropped, the host up
// to the first "/" with an optional ":port" (80 when absent or unreadable),
// the path the rest ("/" when empty), sent as written.
struct HttpTarget {
    std::string host;
    std::uint16_t port = 80;
    std::string path = "/";
};
HttpTarget split_http_url(std::string_view url);

// True when `value` can stand in a request line or header: no CR and no LF,
// so text from a program cannot add headers or a second request.
bool is_header_safe(std::string_view value);

// The request texts; nothing when the host, path or content type is not
// header-safe. The body may hold any bytes (its length is sent).
std::optional<std::string> build_get_request(const HttpTarget& target);
std::optional<std::string> build_post_request(const HttpTarget& target, std::string_view body,
                                              std::string_view content_type);

// Connects to the target, sends `request` and reads until the peer closes;
// a read error or time-out ends reading and keeps what arrived. Nothing
// when no connection could be made, the request could not be sent or the
// response grew past `max_bytes`.
std::optional<std::string> http_exchange(const HttpTarget& target, std::string_view request,
                                         std::chrono::milliseconds timeout = kIoTimeout,
                                         std::size_t max_bytes = kMaxResponseBytes);

// The body of a raw response: after the first blank line ("\r\n\r\n", else
// "\n\n"; the whole response when there is none), chunk-decoded when the
// head says "transfer-encoding: chunked" in any letter case, then turned
// into text with invalid UTF-8 as U+FFFD.
std::string response_body(std::string_view raw_response);

}  // namespace orlith::net
