// Real peers on 127.0.0.1 for the network tests, each started by a test and
// stopped by its destructor. Every wait is bounded, so a failing test cannot
// hang the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace orlith::net::testing {

// A loopback port nothing listens on (it was free a moment ago).
std::uint16_t unused_port();

// Echoes every TCP connection's bytes back until the client closes.
class TcpEchoServer {
public:
    TcpEchoServer();
    ~TcpEchoServer();
    std::uint16_t port() const { return port_; }

private:
    std::uint16_t port_ = 0;  // set while listener_ is made, so declared first
    platform::Socket listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Sends every datagram back to its sender.
class UdpEchoServer {
public:
    UdpEchoServer();
    ~UdpEchoServer();
    std::uint16_t port() const { return port_; }

private:
    platform::Socket socket_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What the scripted HTTP server does with one connection, in order.
struct ScriptedReply {
    // Answer without reading the request, then close at once.
    bool close_before_reading = false;
    // Written one piece at a time, each send separate.
    std::vector<std::string> pieces;
    // Keep the connection open after the last piece until the server stops
    // (a peer that goes silent).
    bool hold_open = false;
    // After the last piece, send filler bytes until the client hangs up or
    // the server stops (a response without end).
    bool endless = false;
};

// Serves one scripted reply per connection and records each request it read
// (head and the Content-Length bytes of the body).
class ScriptedHttpServer {
public:
    explicit ScriptedHttpServer(std::vector<ScriptedReply> replies);
    ~ScriptedHttpServer();
    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<std::string> requests() const;
    int connections() const { return connections_.load(); }

private:
    void serve(const ScriptedReply& reply);

    std::uint16_t port_ = 0;  // set while listener_ is made, so declared first
    platform::Socket listener_;
    std::vector<ScriptedReply> replies_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Python 3's http.server serving a temporary folder on 127.0.0.1.
class PythonHttpServer {
public:
    PythonHttpServer();
    ~PythonHttpServer();
    // False when Python 3 is not installed or the server did not come up.
    bool running() const { return !pid_.empty(); }
    std::uint16_t port() const { return port_; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::uint16_t port_ = 0;
    std::string pid_;
};

}  // namespace orlith::net::testing
