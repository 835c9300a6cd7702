/*
 * Wraps the platform layer for the operating-system built-ins and maps their failures to fixed
 * values such as the empty text, false or -1. Texts handed to the system are first checked with
 * names_something. Buffered output is flushed before a child runs or the process ends. While an
 * ExitTrap is armed, os_exit records the first status in shared atomics and throws ExitRequest
 * instead of ending the process; exit_requested, end_if_exit_requested and ExitTrap::exit_code
 * read that shared state.
 */
#include "runtime/system.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/env.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/spawn.h"
#include "platform/utf8.h"
#include "runtime/console.h"
#include "runtime/outside_names.h"

namespace orlith::runtime {

std::string_view os_name() { return platform::os_name(); }
std::string_view os_family() { return platform::os_family(); }
std::string_view os_arch() { return platform::os_arch(); }
std::string_view path_sep() { return platform::path_separator(); }
std::string_view line_sep() { return platform::line_separator(); }

std::string os_get_cwd() {
    try {
        std::error_code ec;
        const auto cwd = std::filesystem::current_path(ec);
        if (ec) return std::string();
        return platform::path_to_text(cwd);
    } catch (const std::exception&) {
        return std::string();
    }
}

std::string os_get_env(std::string_view name) {
    if (!names_something(name)) return std::string();
    return platform::get_env_text(name).value_or(std::string());
}

bool os_set_env(std::string_view name, std::string_view value) {
    if (!names_something(name) || !names_something(value)) return false;
    return platform::set_env(name, value).ok();
}

namespace {
void flush_standard_streams() {
    flush_stdout();
    // fflush(nullptr) flushes every C output stream, after the console's own buffer has been
    // written.
    std::fflush(nullptr);
}
}  // namespace

std::int64_t os_exec(std::string_view command_line) {
    if (!names_something(command_line)) return -1;
    flush_standard_streams();
    try {
        auto result = platform::run_process(platform::shell_command(command_line));
        if (!result) return -1;
        // Narrowed to a signed 32-bit value before it is widened to an Int.
        return static_cast<std::int32_t>(result->exit_code);
    } catch (const std::exception&) {
        return -1;
    }
}

std::int64_t os_get_pid() { return platform::process_id(); }

namespace {

std::atomic<bool> exit_trapped{false};
std::atomic<bool> exit_requested_flag{false};
std::atomic<std::int32_t> requested_code{0};

}  // namespace

void os_exit(std::int64_t code) {
    // The low 32 bits, read as signed: code 4294967297 gives status 1, and code 255 stays 255.
    const auto status = static_cast<std::int32_t>(static_cast<std::uint32_t>(code));
    if (exit_trapped.load()) {
        bool first = false;
        // Only the first caller stores its status; later exits on other threads still throw but
        // leave the recorded code as it is.
        if (exit_requested_flag.compare_exchange_strong(first, true)) requested_code.store(status);
        throw ExitRequest{status};
    }
    flush_standard_streams();
    std::_Exit(static_cast<int>(status));
}

ExitTrap::ExitTrap() {
    // Clearing the flag first keeps a request left over from an earlier trap from being reported
    // by this one.
    exit_requested_flag.store(false);
    exit_trapped.store(true);
}

ExitTrap::~ExitTrap() { exit_trapped.store(false); }

bool exit_requested() { return exit_requested_flag.load() && exit_trapped.load(); }

void end_if_exit_requested() {
    if (exit_requested()) throw ExitRequest{requested_code.load()};
}

std::optional<std::int32_t> ExitTrap::exit_code() const {
    if (!exit_requested_flag.load()) return std::nullopt;
    return requested_code.load();
}

std::vector<std::string> os_get_args() {
    std::vector<std::string> args = platform::command_line_args();
    for (std::string& arg : args) {
        if (!utf8::is_valid(arg)) arg = utf8::sanitize(arg);
    }
    return args;
}

}  // namespace orlith::runtime
