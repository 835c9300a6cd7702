/*
 * Starts child processes with CreateProcessW, which takes one command line that this file builds
 * from the argument vector; cmd.exe, detected by is_command_interpreter, gets its own rules.
 * Standard handles are redirected through inheritable pipes or the NUL device, and the parent's
 * own ends are made non-inheritable so that only the child's ends reach it. After the start, the
 * parent drops its copies of the child's ends. A feeder thread writes the input, a second thread
 * drains standard error and the calling thread drains standard output. Only then is the process
 * waited for and its exit code read.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/env.h"
#include "platform/spawn.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace {

// Quotes one argument so that the child's command-line parser (the
// Microsoft C runtime's rules) gives back exactly this text.
void append_quoted(std::wstring& line, const std::wstring& arg) {
    // An argument with no blank, tab, newline, vertical tab or quote goes in bare; an empty one
    // needs quotes to survive as an argument at all.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line.push_back(L'"');
    for (auto it = arg.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != arg.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == arg.end()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line.push_back(*it);
    }
    line.push_back(L'"');
}

std::string last_error_text() { return system_error_text(GetLastError()); }

struct Handle {
    HANDLE h = nullptr;
    ~Handle() { reset(); }
    void reset() {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = nullptr;
    }
};

// Writes everything it can; a child that closes its input ends the write.
void write_all(HANDLE pipe, std::string_view bytes) {
    while (!bytes.empty()) {
        // At most 1 MiB per WriteFile, so the count always fits a DWORD.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD n = 0;
        // A failed write, such as one to a child that closed its input, ends the feed with the
        // rest unwritten.
        if (!WriteFile(pipe, bytes.data(), chunk, &n, nullptr) || n == 0) return;
        bytes.remove_prefix(n);
    }
}

// Reads to the end, or until more than `limit` bytes came (false).
bool read_all(HANDLE pipe, std::string& into, std::size_t limit = SIZE_MAX) {
    char buf[65536];
    DWORD n = 0;
    // ReadFile fails with a broken pipe once the child's last write end has closed, and that ends
    // the loop as end of file.
    while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) {
        // The chunk that would pass the limit is dropped whole, and the test cannot overflow,
        // since into never exceeds limit.
        if (n > limit - into.size()) return false;
        into.append(buf, n);
    }
    return true;
}

// cmd.exe does not split its command line by the C runtime's rules: what
// follows "/C" is the command itself, so it is passed on unescaped (with /S
// cmd removes exactly the outer pair of quotes).
bool is_command_interpreter(const std::vector<std::string>& argv) {
    // A program, a flag and at least one command word are needed.
    if (argv.size() < 3) return false;
    std::string program = argv[0], flag = argv[1];
    // Compared in lower case, as Windows file names ignore case.
    for (char& ch : program) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool cmd = program == "cmd" || program == "cmd.exe" || program.ends_with("\\cmd.exe") ||
                     program.ends_with("/cmd.exe");
    return cmd && (flag == "/C" || flag == "/c");
}

}  // namespace

Result<SpawnResult> run_process(const std::vector<std::string>& argv, const SpawnOptions& options) {
    if (argv.empty()) return err("no program given");
    std::wstring line;
    for (const std::string& arg : argv) {
        if (arg.find('\0') != std::string::npos) return err("argument contains a NUL character");
    }
    if (is_command_interpreter(argv)) {
        append_quoted(line, widen(argv[0]));
        // /S makes cmd strip exactly the outer quotes added here, so quotes inside the command
        // stay as written: {"cmd", "/C", "echo", "\"hi\""} gives cmd /S /C "echo "hi"".
        line += L" /S /C \"";
        for (std::size_t i = 2; i < argv.size(); ++i) {
            if (i > 2) line.push_back(L' ');
            line += widen(argv[i]);
        }
        line.push_back(L'"');
    } else {
        for (const std::string& arg : argv) {
            if (!line.empty()) line.push_back(L' ');
            append_quoted(line, widen(arg));
        }
    }
    // An empty folder widens to an empty string, which passes nullptr below, so the child starts
    // in our folder.
    const std::wstring dir = widen(options.working_dir);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    // With STARTF_USESTDHANDLES all three handles come from si, so each starts as ours and only
    // the redirected ones are replaced.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    Handle out_read, out_write, err_read, err_write, in_read, in_write;
    // Pipes and the NUL handle are created inheritable; the parent's ends are switched off right
    // afterwards.
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (options.stdin_mode == StdinMode::bytes) {
        if (!CreatePipe(&in_read.h, &in_write.h, &sa, 0)) return err(last_error_text());
        // Only the read end may reach the child; if the child held the write end, the pipe would
        // never report end of file.
        SetHandleInformation(in_write.h, HANDLE_FLAG_INHERIT, 0);
        si.hStdInput = in_read.h;
    } else if (options.stdin_mode == StdinMode::null_device) {
        in_read.h = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
        if (in_read.h == INVALID_HANDLE_VALUE) {
            in_read.h = nullptr;
            return err(last_error_text());
        }
        si.hStdInput = in_read.h;
    }
    if (options.capture_output) {
        if (!CreatePipe(&out_read.h, &out_write.h, &sa, 0) || !CreatePipe(&err_read.h, &err_write.h, &sa, 0)) {
            return err(last_error_text());
        }
        SetHandleInformation(out_read.h, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(err_read.h, HANDLE_FLAG_INHERIT, 0);
        si.hStdOutput = out_write.h;
        si.hStdError = err_write.h;
    }
    PROCESS_INFORMATION pi{};
    BOOL started;
    {
        auto lock = lock_environment();
        // Passing TRUE hands the child every inheritable handle we hold, not just these three. The
        // null environment gives the child ours, and the lock keeps it steady while it is copied.
        started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, nullptr,
                                 dir.empty() ? nullptr : dir.c_str(), &si, &pi);
    }
    // On failure, the Handle members close every pipe end already created.
    if (!started) return err(last_error_text());
    Handle process, thread;
    process.h = pi.hProcess;
    thread.h = pi.hThread;
    // Out and err reach end of file only when no write end remains open, so our copies must go for
    // the child's exit to end the reads.
    in_read.reset();
    out_write.reset();
    err_write.reset();

    SpawnResult result;
    std::thread feeder;
    if (in_write.h) {
        // The feeder needs a thread of its own because WriteFile on a pipe blocks until the child
        // reads; output is drained meanwhile, so both sides keep moving.
        feeder = std::thread([&] {
            write_all(in_write.h, options.stdin_bytes);
            in_write.reset();
        });
    }
    if (options.capture_output) {
        // Standard error is drained on another thread while this one reads standard output, so
        // neither pipe can fill and stall the child; standard error has no limit.
        std::thread err_reader([&] { read_all(err_read.h, result.err); });
        if (!read_all(out_read.h, result.out, options.max_output)) {
            // The child's next write fails once no one reads.
            result.output_overflow = true;
            out_read.reset();
        }
        err_reader.join();
    }
    if (feeder.joinable()) feeder.join();
    // The wait comes only after the pipes are done, since the child may not exit until its output
    // is read.
    WaitForSingleObject(process.h, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.h, &code);
    // Exit codes above INT_MAX, such as NTSTATUS crash codes, come out negative.
    result.exit_code = static_cast<int>(code);
    return result;
}

bool program_on_path(std::string_view name) {
    const std::wstring wide = widen(name);
    wchar_t found[MAX_PATH];
    // A null search path uses the system's standard search order, which includes PATH; ".exe" is
    // added only when the name has no extension.
    return SearchPathW(nullptr, wide.c_str(), L".exe", MAX_PATH, found, nullptr) > 0;
}

std::vector<std::string> shell_command(std::string_view command_line) {
    wchar_t system_dir[MAX_PATH];
    // n excludes the terminating NUL. 0 means failure and MAX_PATH or more means the buffer was
    // too small; in either case the usual system folder path is used.
    const UINT n = GetSystemDirectoryW(system_dir, MAX_PATH);
    std::string interpreter = (n > 0 && n < MAX_PATH) ? narrow(std::wstring_view(system_dir, n)) + "\\cmd.exe"
                                                       : std::string("C:\\Windows\\System32\\cmd.exe");
    return {std::move(interpreter), "/C", std::string(command_line)};
}

}  // namespace orlith::platform
