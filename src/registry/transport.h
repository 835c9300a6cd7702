// How requests reach the package registry: through the external program
// curl, or through a minimal built-in HTTP/1.1 client over plain TCP for
// loopback and curl-less hosts. The choice is made afresh for every request;
// every call blocks the calling thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "net/http_client.h"
#include "platform/socket.h"
#include "platform/spawn.h"

namespace orlith::registry {

enum class Transport { curl, builtin };

// "https://" goes through curl; "http://127.0.0.1..." and
// "http://localhost..." (a plain prefix test) through the built-in client;
// anything else through curl when it can be started, else built in.
Transport choose_transport(std::string_view url);

// True when the program curl can be started at all ("curl --version").
bool is_curl_available();

// Runs curl with `args` (no shell), its input the null device (or `input`
// through a pipe) and its outputs captured, standard output up to
// `max_output` bytes (see SpawnOptions::max_output); fails with the
// system's reason when it cannot start.
Result<platform::SpawnResult> run_curl(const std::vector<std::string>& args,
                                       std::optional<std::string> input = std::nullopt,
                                       std::size_t max_output = SIZE_MAX);

// Read time-out of the built-in client when fetching.
inline constexpr std::chrono::milliseconds kFetchTimeout{5000};
// The most response bytes either route accepts.
inline constexpr std::size_t kMaxResponseBytes = std::size_t{1} << 30;
// The longest one request may take, long enough for a large package.
inline constexpr std::chrono::seconds kRequestDeadline{600};

// The message of a response past `limit` bytes, and of one that did not
// complete within `deadline` (both routes).
std::string too_large_reason(std::size_t limit);
std::string too_slow_reason(std::chrono::seconds deadline);

// curl's arguments for fetching `url`: failing on HTTP errors, following
// redirects, and bounded by kMaxResponseBytes and kRequestDeadline.
std::vector<std::string> curl_fetch_arguments(std::string_view url);

// Where the built-in client connects: the address with a leading "http://"
// dropped, the host and port before the first "/" (port 80 when absent or
// unreadable), the rest the path ("/" when empty).
net::HttpTarget parse_address(std::string_view url);

// Connects to the target's "host:port"; the error is "Could not connect to
// '{host}:{port}': {reason}".
Result<platform::Socket> connect(const net::HttpTarget& target);

// Reads until the peer closes. The error is the bare reason: the socket's
// (a time-out included), too_large_reason past `limit`, or too_slow_reason
// when the peer has not closed within `deadline`.
Result<std::string> read_until_close(platform::Socket& socket, std::size_t limit = kMaxResponseBytes,
                                     std::chrono::seconds deadline = kRequestDeadline);

// The body of a whole response, or "Registry request failed: {}" for a
// status of 400 or more (status line, and ": " and the stripped body when
// that is not blank). The body follows the first "\r\n\r\n" (else "\n\n";
// without either the whole input is the body). No chunked decoding, no
// Content-Length, no redirects.
Result<std::string> check_http_response(std::string_view raw);

// The response body of a GET, through the transport the address picks.
// Errors: "curl error: {}", "Download failed: {}" (curl's standard error),
// "Could not connect to '{}': {}", "Failed to send HTTP request: {}",
// "Failed to read HTTP response: {}", and check_http_response's.
Result<std::string> fetch_url_bytes(std::string_view url);

// As fetch_url_bytes, and the body must be well-formed UTF-8: "Invalid UTF-8
// in response: {}".
Result<std::string> fetch_url_text(std::string_view url);

}  // namespace orlith::registry
