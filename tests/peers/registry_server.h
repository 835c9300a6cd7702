// tests/peers/registry_server.py started by a test on a loopback port the
// system chooses, and stopped by the destructor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "peers/peer_support.h"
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

    explicit RegistryServer(const Options& options) : host_(options.host), scratch_("registry_peer") {
        // The peer binds a port the system chooses and writes it to a file:
        // a port picked here and bound later could be taken in between by
        // another test's peer.
        const auto port_file = scratch_.path() / "port";
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "\"$0\" \"$@\" >/dev/null 2>&1 </dev/null & echo $!", kPython,
                                         std::string(ORLITH_REGISTRY_SERVER), "--host", options.host, "--port", "0",
                                         "--port-file", port_file.string(), "--root", options.root.string(),
                                         "--mode", options.mode};
        if (options.token) argv.insert(argv.end(), {"--token", *options.token});
        if (!options.log.empty()) argv.insert(argv.end(), {"--log", options.log.string()});
        platform::SpawnOptions capture;
        capture.capture_output = true;
        auto started = platform::run_process(argv, capture);
        if (!started || started->exit_code != 0) return;
        pid_ = started->out;
        while (!pid_.empty() && (pid_.back() == '\n' || pid_.back() == '\r')) pid_.pop_back();
        port_ = await_port_file(port_file);
        if (port_ == 0) stop();
    }
    ~RegistryServer() { stop(); }
    RegistryServer(const RegistryServer&) = delete;
    RegistryServer& operator=(const RegistryServer&) = delete;

    bool running() const { return !pid_.empty(); }
    std::uint16_t port() const { return port_; }
    // "http://{host}:{port}".
    std::string url() const { return "http://" + host_ + ":" + std::to_string(port_); }

private:
    void stop() {
        if (!pid_.empty()) (void)platform::run_process({"kill", pid_});
        pid_.clear();
    }

    std::string host_;
    ScratchDir scratch_;
    std::uint16_t port_ = 0;
    std::string pid_;
};

}  // namespace orlith::test
