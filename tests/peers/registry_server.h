// tests/peers/registry_server.py started by a test on a free loopback port
// and stopped by the destructor.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "peers/peer_support.h"
#include "platform/socket.h"
#include "platform/spawn.h"

namespace orlith::test {

class RegistryServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        std::filesystem::path root;  // the package folder
        std::optional<std::string> token;
        std::filesystem::path log;  // empty: no request log
        std::string mode = "normal";
    };

    explicit RegistryServer(const Options& options) : host_(options.host) {
        port_ = free_port(options.host);
        if (port_ == 0) return;
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "\"$0\" \"$@\" >/dev/null 2>&1 </dev/null & echo $!", kPython,
                                         std::string(ORLITH_REGISTRY_SERVER), "--host", options.host, "--port",
                                         std::to_string(port_), "--root", options.root.string(), "--mode",
                                         options.mode};
        if (options.token) argv.insert(argv.end(), {"--token", *options.token});
        if (!options.log.empty()) argv.insert(argv.end(), {"--log", options.log.string()});
        platform::SpawnOptions capture;
        capture.capture_output = true;
        auto started = platform::run_process(argv, capture);
        if (!started || started->exit_code != 0) return;
        pid_ = started->out;
        while (!pid_.empty() && (pid_.back() == '\n' || pid_.back() == '\r')) pid_.pop_back();
        for (int attempt = 0; attempt < 400; ++attempt) {
            auto address = platform::resolve(host_, port_, platform::Transport::tcp);
            if (address && platform::tcp_connect(address->front())) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        stop();
    }
    ~RegistryServer() { stop(); }
    RegistryServer(const RegistryServer&) = delete;
    RegistryServer& operator=(const RegistryServer&) = delete;

    bool running() const { return !pid_.empty(); }
    std::uint16_t port() const { return port_; }
    // "http://{host}:{port}".
    std::string url() const { return "http://" + host_ + ":" + std::to_string(port_); }

private:
    static std::uint16_t free_port(const std::string& host) {
        auto address = platform::resolve(host, 0, platform::Transport::tcp);
        if (!address) return 0;
        auto listener = platform::tcp_listen(address->front());
        if (!listener) return 0;
        auto local = listener->local_address();
        return local ? local->port() : 0;
    }
    void stop() {
        if (!pid_.empty()) (void)platform::run_process({"kill", pid_});
        pid_.clear();
    }

    std::string host_;
    std::uint16_t port_ = 0;
    std::string pid_;
};

}  // namespace orlith::test
