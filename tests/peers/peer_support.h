// Helpers for unit tests that check our formats against real programs
// (GNU tar, Python, sha256sum, curl): a scratch folder removed afterwards
// and a way to run a program and keep its output.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs.h"
#include "platform/spawn.h"

// The Python interpreter the build resolved (a version manager's shim on
// PATH is slow to start); a build that resolved none runs "python3".
#ifndef ORLITH_PYTHON
#define ORLITH_PYTHON "python3"
#endif

namespace orlith::test {

inline constexpr const char* kPython = ORLITH_PYTHON;

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("orlith_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The port a peer wrote to `file` once it listened on a port the system
// chose (a port picked by the test and bound later could be taken by another
// test's peer in between); 0 when none appears within 20 s: a loaded machine
// can take seconds to start Python.
inline std::uint16_t await_port_file(const std::filesystem::path& file) {
    for (int attempt = 0; attempt < 800; ++attempt) {
        std::ifstream in(file);
        unsigned port = 0;
        if (in >> port && port > 0 && port < 65536) return static_cast<std::uint16_t>(port);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return 0;
}

struct PeerRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs a program with captured output; `started` is false when it could
// not be started at all.
inline PeerRun run_peer(const std::vector<std::string>& argv, const std::string& working_dir = {}) {
    platform::SpawnOptions options;
    options.capture_output = true;
    options.working_dir = working_dir;
    auto result = platform::run_process(argv, options);
    if (!result) return PeerRun{-1, {}, result.error()};
    return PeerRun{result->exit_code, std::move(result->out), std::move(result->err)};
}

}  // namespace orlith::test
