/*
 * Carries GET requests and curl runs for the registry. fetch_url_bytes picks curl or the built-in
 * client for each address, and fetch_url_text adds a UTF-8 check on top. The built-in route builds
 * a request, connects, sends, reads until the peer closes, and hands the raw response to
 * check_http_response. The curl route relies on curl's -f flag and exit codes for HTTP failures.
 */
#include "registry/transport.h"

#include <array>

#include "net/address.h"
#include "platform/utf8.h"

namespace orlith::registry {

namespace {

constexpr const char* kCurl = "curl";

Result<std::string> fetch_with_curl(std::string_view url) {
    // With no input, curl's standard input is the null device.
    auto run = run_curl(curl_fetch_arguments(url), std::nullopt, kMaxResponseBytes);
    if (!run) return err("curl error: " + run.error());
    // curl's own codes for "maximum file size exceeded" and "timed out".
    if (run->output_overflow || run->exit_code == 63) {
        return err("Failed to read HTTP response: " + too_large_reason(kMaxResponseBytes));
    }
    if (run->exit_code == 28) return err("Failed to read HTTP response: " + too_slow_reason(kRequestDeadline));
    if (run->exit_code != 0) {
        // Because of -f, an HTTP error status makes curl exit non-zero and leaves its message on
        // standard error.
        return err("Download failed: " + utf8::escape_controls_keep_lines(utf8::trim(utf8::sanitize(run->err))));
    }
    return std::move(run->out);
}

Result<std::string> fetch_built_in(std::string_view url) {
    const net::HttpTarget target = parse_address(url);
    const auto request = net::build_get_request(target);
    // build_get_request gives no request when the address would put a line break into the request
    // head.
    if (!request) return err("Failed to send HTTP request: the address holds a line break");
    auto socket = connect(target);
    if (!socket) return err(std::move(socket).error());
    (void)socket->set_read_timeout(kFetchTimeout);
    if (auto sent = socket->send_all(*request); !sent) return err("Failed to send HTTP request: " + sent.error());
    auto raw = read_until_close(*socket);
    if (!raw) return err("Failed to read HTTP response: " + raw.error());
    return check_http_response(*raw);
}

}  // namespace

// A new curl process is started on every call, and choose_transport calls this for each address
// that is neither https nor loopback.
bool is_curl_available() { return run_curl({"--version"}).ok(); }

std::string too_large_reason(std::size_t limit) { return "response larger than " + std::to_string(limit) + " bytes"; }

std::string too_slow_reason(std::chrono::seconds deadline) {
    return "no complete response within " + std::to_string(deadline.count()) + " seconds";
}

std::vector<std::string> curl_fetch_arguments(std::string_view url) {
    // "--" ends the options, so an address starting with "-" stays an address.
    return {"-s", "-S", "-L", "-f", "--max-filesize", std::to_string(kMaxResponseBytes), "--max-time",
            std::to_string(kRequestDeadline.count()), "--", std::string(url)};
}

Result<platform::SpawnResult> run_curl(const std::vector<std::string>& args, std::optional<std::string> input,
                                       std::size_t max_output) {
    std::vector<std::string> argv;
    argv.reserve(args.size() + 1);
    argv.emplace_back(kCurl);
    argv.insert(argv.end(), args.begin(), args.end());
    platform::SpawnOptions options;
    options.capture_output = true;
    // The null device is the default, so curl never waits on the terminal for input.
    options.stdin_mode = platform::StdinMode::null_device;
    options.max_output = max_output;
    if (input) {
        options.stdin_mode = platform::StdinMode::bytes;
        options.stdin_bytes = std::move(*input);
    }
    return platform::run_process(argv, options);
}

Transport choose_transport(std::string_view url) {
    if (url.starts_with("https://")) return Transport::curl;
    if (url.starts_with("http://127.0.0.1") || url.starts_with("http://localhost")) return Transport::builtin;
    return is_curl_available() ? Transport::curl : Transport::builtin;
}

net::HttpTarget parse_address(std::string_view url) { return net::split_http_url(url); }

Result<platform::Socket> connect(const net::HttpTarget& target) {
    const std::string where = target.host + ":" + std::to_string(target.port);
    auto socket = net::connect_address_text(where);
    if (!socket) return err("Could not connect to '" + where + "': " + socket.error());
    return std::move(socket).value();
}

Result<std::string> read_until_close(platform::Socket& socket, std::size_t limit, std::chrono::seconds deadline) {
    // Each read waits at most the socket's time-out, so a peer that keeps
    // trickling bytes is caught here, at most one time-out late.
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string raw;
    std::array<char, 65536> buffer;
    for (;;) {
        auto n = socket.receive(buffer);
        if (!n) return err(std::move(n).error());
        if (*n == 0) return raw;
        // Subtracting from limit cannot wrap, because raw never exceeds limit. With limit 100, 90
        // bytes held and 20 received, 20 > 10 gives the too-large error.
        if (*n > limit - raw.size()) return err(too_large_reason(limit));
        raw.append(buffer.data(), *n);
        // The deadline is checked only after a read returns, so a stalled peer is caught by the
        // socket time-out first.
        if (std::chrono::steady_clock::now() >= end) return err(too_slow_reason(deadline));
    }
}

Result<std::string> fetch_url_bytes(std::string_view url) {
    return choose_transport(url) == Transport::curl ? fetch_with_curl(url) : fetch_built_in(url);
}

Result<std::string> fetch_url_text(std::string_view url) {
    auto bytes = fetch_url_bytes(url);
    if (!bytes) return bytes;
    // fault describes the first bad sequence, and that description becomes the error text.
    if (auto fault = utf8::fault(*bytes)) return err("Invalid UTF-8 in response: " + *fault);
    return bytes;
}

}  // namespace orlith::registry
