/*
 * Performs blocking HTTP GET and POST: fetch checks the URL, splits it into host, port and path,
 * builds the request text, runs one exchange over TCP with time-outs and a size cap, and extracts
 * the body. response_body splits the head from the body at the first blank line, chunk-decodes
 * when the head asks for it, and sanitizes the UTF-8. A failing step yields the empty text.
 */
#include "net/http_client.h"

#include <new>
#include <span>

#include "net/address.h"
#include "net/chunked.h"
#include "platform/bounded_read.h"
#include "platform/socket.h"
#include "platform/utf8.h"

namespace orlith::net {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text`, lower-cased in ASCII, contains `lower_needle`.
bool contains_ascii_lower(std::string_view text, std::string_view lower_needle) {
    if (lower_needle.size() > text.size()) return false;
    // A plain substring search that lowers the text byte by byte; the needle must already be lower
    // case, so "Transfer-Encoding: Chunked" matches it.
    for (std::size_t i = 0; i + lower_needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lower_needle.size() && ascii_lower(text[i + k]) == lower_needle[k]) ++k;
        if (k == lower_needle.size()) return true;
    }
    return false;
}

// Nothing once more than `max_bytes` arrived. A receive that fails (a
// time-out, a reset) ends the response as the peer's close does.
std::optional<std::string> read_to_end(platform::Socket& socket, std::size_t max_bytes) {
    auto receive = [&socket](char* into, std::size_t capacity) -> Result<std::size_t> {
        auto got = socket.receive(std::span<char>(into, capacity));
        // Turning a failure into zero bytes is what makes a time-out or reset end the response the
        // way a close does.
        return got ? *got : std::size_t{0};
    };
    auto data = platform::read_rest(receive, std::string(), max_bytes);
    if (!data) return std::nullopt;
    return std::move(*data);
}

// Runs one exchange. A URL holding a line break is refused whole, and a
// response too large for memory counts as a failure rather than ending the
// process.
template <typename BuildRequest>
std::string fetch(std::string_view url, BuildRequest build_request) {
    // The whole URL is checked before it is split, so a CR or LF anywhere refuses it, even in a
    // part the request would not send.
    if (!is_header_safe(url)) return {};
    try {
        const HttpTarget target = split_http_url(url);
        const std::optional<std::string> request = build_request(target);
        if (!request) return {};
        const auto raw = http_exchange(target, *request);
        return raw ? response_body(*raw) : std::string();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

HttpTarget split_http_url(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (url.starts_with(kScheme)) url.remove_prefix(kScheme.size());
    HttpTarget target;
    const std::size_t slash = url.find('/');
    std::string_view host_part = url;
    if (slash != std::string_view::npos) {
        host_part = url.substr(0, slash);
        target.path = std::string(url.substr(slash));
    }
    // The first colon starts the port: "example.com:8080/x" gives host example.com, port 8080 and
    // path /x, while "h:abc" keeps port 80.
    const std::size_t colon = host_part.find(':');
    if (colon == std::string_view::npos) {
        target.host = std::string(host_part);
    } else {
        target.host = std::string(host_part.substr(0, colon));
        target.port = parse_port(host_part.substr(colon + 1)).value_or(80);
    }
    return target;
}

bool is_header_safe(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

std::optional<std::string> build_get_request(const HttpTarget& target) {
    if (!is_header_safe(target.host) || !is_header_safe(target.path)) return std::nullopt;
    return "GET " + target.path + " HTTP/1.1\r\nHost: " + target.host +
           "\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n";
}

std::optional<std::string> build_post_request(const HttpTarget& target, std::string_view body,
                                              std::string_view content_type) {
    if (!is_header_safe(target.host) || !is_header_safe(target.path) || !is_header_safe(content_type)) {
        return std::nullopt;
    }
    std::string request = "POST " + target.path + " HTTP/1.1\r\nHost: " + target.host +
                          "\r\nUser-Agent: Orlith/0.1\r\nContent-Type: ";
    request += content_type;
    // Content-Length is the body's byte count, so any bytes may follow the blank line without a
    // terminator.
    request += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    request += body;
    return request;
}

std::optional<std::string> http_exchange(const HttpTarget& target, std::string_view request,
                                         std::chrono::milliseconds timeout, std::size_t max_bytes) {
    auto socket = connect_address_text(address_text(target.host, target.port));
    if (!socket) return std::nullopt;
    (void)socket->set_read_timeout(timeout);
    (void)socket->set_write_timeout(timeout);
    if (!socket->send_all(request)) return std::nullopt;
    // Reading ends at close, at a time-out or at the byte cap; passing the cap fails the whole
    // exchange instead of truncating it.
    return read_to_end(*socket, max_bytes);
}

std::string response_body(std::string_view raw_response) {
    std::string_view head;
    std::string_view body = raw_response;
    // "\r\n\r\n" is searched over the whole text first, so a CRLF response is split there even
    // when a bare "\n\n" comes earlier.
    if (const std::size_t crlf = raw_response.find("\r\n\r\n"); crlf != std::string_view::npos) {
        head = raw_response.substr(0, crlf);
        body = raw_response.substr(crlf + 4);
    } else if (const std::size_t lf = raw_response.find("\n\n"); lf != std::string_view::npos) {
        head = raw_response.substr(0, lf);
        body = raw_response.substr(lf + 2);
    }
    // With no blank line the head is empty, so the whole response becomes the body and is never
    // chunk-decoded.
    if (contains_ascii_lower(head, "transfer-encoding: chunked")) return utf8::sanitize(decode_chunked(body));
    return utf8::sanitize(body);
}

std::string http_get_sync(std::string_view url) {
    return fetch(url, [](const HttpTarget& target) { return build_get_request(target); });
}

std::string http_post_sync(std::string_view url, std::string_view body, std::string_view content_type) {
    return fetch(url,
                 [&](const HttpTarget& target) { return build_post_request(target, body, content_type); });
}

}  // namespace orlith::net
