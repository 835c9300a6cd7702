#include "loopback_peers.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

#include "peers/peer_support.h"
#include "platform/host.h"
#include "platform/spawn.h"

namespace orlith::net::testing {

namespace {

using namespace std::chrono_literals;

// How often a peer's blocking call wakes up to check whether it should stop.
constexpr auto kTick = 100ms;

// Port 0 lets the system pick, and the chosen port is read back into `port`. Failing to listen
// aborts the process. The read timeout makes accept return every kTick, so accept_until can check
// its stop flag.
platform::Socket loopback_listener(std::uint16_t& port) {
    auto socket = platform::tcp_listen(platform::SocketAddress::ipv4_loopback(0));
    if (!socket) std::abort();
    (void)socket->set_read_timeout(kTick);
    port = socket->local_address()->port();
    return std::move(*socket);
}

// Accepts until a connection comes or `stop` is set.
platform::Socket accept_until(platform::Socket& listener, const std::atomic<bool>& stop) {
    // A failed accept, whether a timeout or an error, just loops again. An empty Socket is
    // returned once stop is set.
    while (!stop) {
        auto conn = listener.accept();
        if (conn) return std::move(*conn);
    }
    return {};
}

// Echoes until the peer closes (a zero-byte receive), a send fails or stop is set. It also ends
// after 50 timed-out receives in a row, about five seconds of silence at kTick.
void echo_connection(platform::Socket conn, const std::atomic<bool>& stop) {
    (void)conn.set_read_timeout(kTick);
    char buffer[65536];
    for (int idle = 0; !stop && idle < 50;) {
        auto n = conn.receive(buffer);
        if (!n) {
            ++idle;
            continue;
        }
        if (*n == 0 || !conn.send_all(std::string_view(buffer, *n))) break;
        idle = 0;
    }
}

// `lower` must already be lowercase, since only the text side is folded. Returns the first offset
// or npos.
std::size_t find_ci(const std::string& text, std::string_view lower) {
    for (std::size_t i = 0; i + lower.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lower.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == lower[k]) ++k;
        if (k == lower.size()) return i;
    }
    return std::string::npos;
}

// Reads one request: the head, then as many body bytes as Content-Length says.
std::string read_request(platform::Socket& conn) {
    std::string data;
    char buffer[65536];
    // Gives up after 30 empty ticks (about three seconds) or when the client closes.
    for (int idle = 0; idle < 30;) {
        const std::size_t head_end = data.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            std::size_t length = 0;
            if (const auto at = find_ci(data.substr(0, head_end), "content-length:");
                at != std::string::npos) {
                // 15 is the length of "content-length:", so strtoull starts right at the value and
                // skips leading spaces itself. Text it cannot parse reads as 0. The offset from
                // the substring is valid in data because both start at 0.
                length = std::strtoull(data.c_str() + at + 15, nullptr, 10);
            }
            // The request is complete once the head, its four-byte blank line and the declared
            // body bytes have all arrived.
            if (data.size() >= head_end + 4 + length) break;
        }
        auto n = conn.receive(buffer);
        if (!n) {
            ++idle;
            continue;
        }
        if (*n == 0) break;
        data.append(buffer, *n);
    }
    return data;
}

}  // namespace

// The listener is dropped on return, so the port is free again, but another process may take it
// before the caller uses it.
std::uint16_t unused_port() {
    std::uint16_t port = 0;
    loopback_listener(port);
    return port;
}

// Each accepted connection gets its own echo thread sharing stop_. Those threads are joined only
// after the accept loop ends, so the destructor waits for all of them.
TcpEchoServer::TcpEchoServer() : listener_(loopback_listener(port_)) {
    thread_ = std::thread([this] {
        std::vector<std::thread> connections;
        while (!stop_) {
            platform::Socket conn = accept_until(listener_, stop_);
            if (conn.valid()) connections.emplace_back(echo_connection, std::move(conn), std::cref(stop_));
        }
        for (auto& t : connections) t.join();
    });
}

TcpEchoServer::~TcpEchoServer() {
    stop_ = true;
    thread_.join();
}

// Polls with the same tick as the TCP server, but one thread answers each datagram directly. A
// timed-out receive just rechecks stop_.
UdpEchoServer::UdpEchoServer() {
    auto socket = platform::udp_bind(platform::SocketAddress::ipv4_loopback(0));
    if (!socket) std::abort();
    socket_ = std::move(*socket);
    (void)socket_.set_read_timeout(kTick);
    port_ = socket_.local_address()->port();
    thread_ = std::thread([this] {
        char buffer[65536];
        while (!stop_) {
            platform::SocketAddress from;
            auto n = socket_.receive_from(buffer, from);
            if (n) (void)socket_.send_to(std::string_view(buffer, *n), from);
        }
    });
}

UdpEchoServer::~UdpEchoServer() {
    stop_ = true;
    thread_.join();
}

ScriptedHttpServer::ScriptedHttpServer(std::vector<ScriptedReply> replies)
    : listener_(loopback_listener(port_)), replies_(std::move(replies)) {
    // Connections beyond the scripted replies are still accepted and counted, but get no answer.
    thread_ = std::thread([this] {
        std::size_t next = 0;
        while (!stop_) {
            platform::Socket conn = accept_until(listener_, stop_);
            if (!conn.valid()) break;
            ++connections_;
            if (next < replies_.size()) {
                const ScriptedReply& reply = replies_[next++];
                // Moving on here leaves the request unread and unrecorded.
                if (reply.close_before_reading) continue;
                (void)conn.set_read_timeout(kTick);
                std::string request = read_request(conn);
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(std::move(request));
                }
                for (const auto& piece : reply.pieces) {
                    (void)conn.send_all(piece);
                    // The pause between pieces makes each one likelier to arrive in a separate
                    // receive on the client.
                    std::this_thread::sleep_for(20ms);
                }
                if (reply.endless) {
                    (void)conn.set_write_timeout(kTick);
                    const std::string filler(65536, 'x');
                    while (!stop_ && conn.send_all(filler)) {
                    }
                }
                while (reply.hold_open && !stop_) std::this_thread::sleep_for(10ms);
            }
        }
    });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    stop_ = true;
    thread_.join();
}

std::string ScriptedHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> ScriptedHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Asks Python for its full executable path first, so the shell below runs that exact interpreter.
// Any failure leaves pid_ empty, so running() is false.
PythonHttpServer::PythonHttpServer() {
    platform::SpawnOptions capture;
    capture.capture_output = true;
    auto python = platform::run_process({test::kPython, "-c", "import sys; print(sys.executable)"}, capture);
    if (!python || python->exit_code != 0) return;
    std::string exe = python->out;
    while (!exe.empty() && (exe.back() == '\n' || exe.back() == '\r')) exe.pop_back();

    // The process id plus a counter shared by all instances keeps the folders of concurrent
    // servers apart.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("orlith_net_http_" + std::to_string(platform::process_id()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    // The server binds a port the system chooses and writes it beside its
    // folder (a port picked here and bound later could be taken in between).
    // It runs in the background with its output discarded, so the shell ends
    // at once and reports the server's process id.
    const std::string port_file = root_.string() + ".port";
    static constexpr const char* kServe =
        "import functools, http.server, os, sys\n"
        "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
        "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
        "with open(sys.argv[2] + '.partial', 'w') as f: f.write(str(server.server_address[1]))\n"
        "os.replace(sys.argv[2] + '.partial', sys.argv[2])\n"
        "server.serve_forever()\n";
    // The interpreter, script, root and port file go in as shell positional parameters $0 to $3
    // instead of being pasted into the command text, so spaces or quotes in them are not parsed by
    // the shell.
    auto started = platform::run_process({"/bin/sh", "-c",
                                          "\"$0\" -c \"$1\" \"$2\" \"$3\" >/dev/null 2>&1 </dev/null & echo $!", exe,
                                          kServe, root_.string(), port_file},
                                         capture);
    if (!started || started->exit_code != 0) return;
    pid_ = started->out;
    while (!pid_.empty() && (pid_.back() == '\n' || pid_.back() == '\r')) pid_.pop_back();
    // A port of 0 means none was read. The started server is then killed and pid_ cleared, so
    // running() reports false.
    port_ = test::await_port_file(port_file);
    if (port_ != 0) return;
    (void)platform::run_process({"kill", pid_});
    pid_.clear();
}

// The folder and port file are removed even if the server never came up, as long as a folder name
// was chosen. Errors are swallowed through ec.
PythonHttpServer::~PythonHttpServer() {
    if (!pid_.empty()) (void)platform::run_process({"kill", pid_});
    std::error_code ec;
    if (root_.empty()) return;
    std::filesystem::remove_all(root_, ec);
    std::filesystem::remove(root_.string() + ".port", ec);
}

}  // namespace orlith::net::testing
