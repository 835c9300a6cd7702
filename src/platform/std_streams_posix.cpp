/*
 * Implements the standard streams and HiddenInput with raw read and write calls and termios. Reads
 * and writes retry when a signal interrupts them, and writes loop until every byte is taken.
 * HiddenInput saves the terminal settings and the prior actions of four ending signals in globals,
 * installs a handler that puts both back and re-raises, and only then turns echo off; the
 * destructor undoes both, but only when echo was actually turned off.
 */
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/std_streams.h"

namespace orlith::platform {

Result<std::size_t> read_stdin_some(char* buffer, std::size_t capacity) {
    for (;;) {
        // EINTR means a signal handler ran before any byte arrived, so the read is simply tried
        // again; 0 is passed up as the end of input.
        const ssize_t n = ::read(STDIN_FILENO, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return err(std::string(std::strerror(errno)));
    }
}

Result<void> write_stdout_all(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than offered, so the loop drops the written prefix and
        // offers the rest.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return err(std::string(std::strerror(errno)));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Ok{};
}

namespace {

// The terminal's setting before HiddenInput changed it, and the signal
// actions it replaced; read by the signal handler, so plain globals.
termios g_saved_terminal;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Indexed in step with kEndingSignals: entry i holds the action that signal i had before.
struct sigaction g_saved_actions[std::size(kEndingSignals)];

void put_back_actions() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        ::sigaction(kEndingSignals[i], &g_saved_actions[i], nullptr);
    }
}

// Restores the terminal, then lets the signal do what it did before.
extern "C" void restore_and_raise(int signal_number) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_terminal);
    // The signal stays blocked while this handler runs, so the raised one arrives after it returns
    // and meets the restored action.
    put_back_actions();
    ::raise(signal_number);
}

}  // namespace

HiddenInput::HiddenInput() {
    // Neither a terminal nor readable settings: active_ stays false and the destructor changes
    // nothing.
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &g_saved_terminal) != 0) return;
    struct sigaction action {};
    action.sa_handler = restore_and_raise;
    ::sigemptyset(&action.sa_mask);
    // The handlers go in before echo is turned off, so an interruption at any point after the
    // change still restores the terminal.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        ::sigaction(kEndingSignals[i], &action, &g_saved_actions[i]);
    }
    termios quiet = g_saved_terminal;
    // Clearing ECHONL as well keeps the typed line end from being shown.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    // TCSAFLUSH also discards input typed but not yet read.
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) {
        put_back_actions();
        return;
    }
    active_ = true;
}

HiddenInput::~HiddenInput() {
    // Only a constructor that turned echo off has handlers and settings to undo.
    if (!active_) return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_terminal);
    put_back_actions();
}

}  // namespace orlith::platform
