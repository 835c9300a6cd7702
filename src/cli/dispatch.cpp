// The command table: the first argument picks the handler, which gets the
// arguments after it. Words match exactly and case-sensitively.
#include <array>
#include <new>
#include <string>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_out.h"
#include "lsp/server/server.h"

namespace orlith::cli {
namespace {

using Rest = std::span<const std::string>;
// A handler gets the command name and the arguments after the command word.
using Handler = std::uint8_t (*)(std::string_view name, Rest rest);

// Resolves the input path of the command `name` and hands it to `then`; a
// failed resolution is printed here and the handler does not run.
template <typename Then>
std::uint8_t with_input(std::string_view name, std::optional<std::string_view> explicit_path, Then then) {
    Result<std::string> path = resolve_target_or_entrypoint(name, explicit_path);
    if (!path) {
        write_err_line(path.error());
        return 1;
    }
    return then(path.value());
}

std::uint8_t cmd_help(std::string_view, Rest) {
    print_help();
    return 0;
}

std::uint8_t cmd_version(std::string_view, Rest) {
    print_version();
    return 0;
}

// `run`'s own flags stand before the input file; every word after it is the
// program's, "-n" and "--help" included.
std::uint8_t cmd_run(std::string_view name, Rest rest) {
    const Rest flags = before_first_non_flag(rest);
    const bool native = has_argument(flags, "-n") || has_argument(flags, "--native");
    return with_input(name, first_non_flag(rest), [&](const std::string& path) {
        return execute_file(path, native, after_first_non_flag(rest));
    });
}

// After "--" every word is a file; a command that takes one refuses the
// others, as it would refuse an argument it does not know.
bool refuses_surplus(std::string_view name, Rest surplus) {
    if (surplus.empty()) return false;
    write_err_line("Error: Unknown argument '" + surplus.front() + "' for '" + std::string(name) + "'");
    return true;
}

std::uint8_t cmd_check(std::string_view name, Rest rest) {
    if (refuses_surplus(name, operands_besides_first(rest))) return 1;
    return with_input(name, first_argument(rest), [](const std::string& path) { return check_file(path); });
}

bool names_native_target(Rest rest) {
    for (std::string_view target : {"web", "linux", "windows", "android"}) {
        if (has_argument(rest, target)) return true;
    }
    return false;
}

// The flags that take a value, whose value is no input: compile's (which
// build hands a target over to) and package's.
constexpr std::string_view kCompileValueFlags[] = {"-o", "--target"};
constexpr std::string_view kPackageValueFlags[] = {"-o", "--target", "--app-name", "--package-id"};

std::uint8_t cmd_build(std::string_view name, Rest rest) {
    if (refuses_surplus(name, operands_besides_input(rest, kCompileValueFlags))) return 1;
    return with_input(name, first_non_flag(rest, kCompileValueFlags), [&](const std::string& path) {
        const Rest options = split_at_double_dash(rest).options;
        return names_native_target(options) ? run_compile(path, options) : build_file(path);
    });
}

std::uint8_t cmd_compile(std::string_view name, Rest rest) {
    if (refuses_surplus(name, operands_besides_input(rest, kCompileValueFlags))) return 1;
    return with_input(name, first_non_flag(rest, kCompileValueFlags), [&](const std::string& path) {
        return run_compile(path, split_at_double_dash(rest).options);
    });
}

std::uint8_t cmd_package(std::string_view name, Rest rest) {
    if (refuses_surplus(name, operands_besides_input(rest, kPackageValueFlags))) return 1;
    return with_input(name, first_non_flag(rest, kPackageValueFlags), [&](const std::string& path) {
        return run_package(path, split_at_double_dash(rest).options);
    });
}

std::uint8_t cmd_init(std::string_view, Rest rest) { return run_init(rest); }

std::uint8_t cmd_add(std::string_view, Rest rest) { return run_add(rest); }
std::uint8_t cmd_install(std::string_view, Rest rest) { return run_install(rest); }
std::uint8_t cmd_remove(std::string_view, Rest rest) { return run_remove(rest); }
std::uint8_t cmd_pack(std::string_view, Rest rest) { return run_pack(rest); }
std::uint8_t cmd_unpack(std::string_view, Rest rest) { return run_unpack(rest); }
std::uint8_t cmd_login(std::string_view, Rest rest) { return run_login(rest); }
std::uint8_t cmd_logout(std::string_view, Rest rest) { return run_logout(rest); }
std::uint8_t cmd_publish(std::string_view, Rest rest) { return run_publish(rest); }
std::uint8_t cmd_search(std::string_view, Rest rest) { return run_search(rest); }
std::uint8_t cmd_info(std::string_view, Rest rest) { return run_info(rest); }
std::uint8_t cmd_cache(std::string_view, Rest rest) { return run_cache(rest); }

std::uint8_t cmd_fmt(std::string_view, Rest rest) { return run_fmt(rest); }

std::uint8_t cmd_test(std::string_view, Rest rest) { return run_test(rest); }

std::uint8_t cmd_repl(std::string_view, Rest) { return run_repl(); }


// Standard output carries protocol frames only; status 1 only when writing them failed.
std::uint8_t cmd_lsp(std::string_view, Rest) { return lsp::run_lsp_server() ? 1 : 0; }

// `name` is the command a word stands for: "get" is "install", "rm" is "remove".
// A command with `own_usage` prints its usage text itself when its arguments
// are the help word alone; for the others the dispatcher prints theirs. Either
// way "-h" or "--help" never reaches a handler that would build, run or write
// something. A command with `operands` takes files, folders or names, and
// after "--" every word is one of them.
struct Command {
    std::string_view word;
    std::string_view name;
    Handler handler;
    bool own_usage = false;
    bool operands = true;
};

// Whether the arguments ask for the command's usage: a help word anywhere
// among them, but before any "--" when the command takes operands, and for
// `run` only before the input file, since what follows the file is the
// program's own.
bool asks_for_help(const Command& command, Rest rest) {
    if (command.name == "run") return has_help_word(before_first_non_flag(rest));
    return command.operands ? asks_for_usage(rest) : has_help_word(rest);
}

// Prints the command's usage; false when it has none.
bool print_usage_of(const Command& command) {
    if (!command.own_usage) return print_command_usage(command.name);
    static const std::string help_word[] = {"--help"};
    command.handler(command.name, Rest(help_word, 1));
    return true;
}

// How a command's errors begin, for the ones that do not say "Error: ".
struct ErrorPrefix {
    std::string_view name;
    std::string_view prefix;
};

constexpr std::array kErrorPrefixes = {
    ErrorPrefix{"add", "Add error: "},           ErrorPrefix{"install", "Install error: "},
    ErrorPrefix{"remove", "Remove error: "},     ErrorPrefix{"pack", "Packaging error: "},
    ErrorPrefix{"unpack", "Unpack error: "},     ErrorPrefix{"publish", "Publish error: "},
    ErrorPrefix{"search", "Search error: "},     ErrorPrefix{"info", "Info error: "},
    ErrorPrefix{"login", "Login failed: "},      ErrorPrefix{"logout", "Logout failed: "},
};

std::string_view error_prefix(std::string_view name) {
    for (const ErrorPrefix& entry : kErrorPrefixes) {
        if (entry.name == name) return entry.prefix;
    }
    return "Error: ";
}

// The one place where running out of memory ends a command: whatever the
// command held is released on the way here (temporary files with it), and
// the failure is reported like any other.
std::uint8_t run_command(const Command& command, Rest rest) {
    try {
        return command.handler(command.name, rest);
    } catch (const std::bad_alloc&) {
        write_err_line(std::string(error_prefix(command.name)) + "out of memory");
        return 1;
    }
}

constexpr std::array kCommands = {
    Command{"help", "help", cmd_help},
    Command{"-h", "help", cmd_help},
    Command{"--help", "help", cmd_help},
    Command{"version", "version", cmd_version},
    Command{"-V", "version", cmd_version},
    Command{"--version", "version", cmd_version},
    Command{"run", "run", cmd_run},
    Command{"check", "check", cmd_check},
    Command{"build", "build", cmd_build},
    Command{"compile", "compile", cmd_compile},
    Command{"package", "package", cmd_package},
    Command{"init", "init", cmd_init, true},
    Command{"add", "add", cmd_add, true},
    Command{"install", "install", cmd_install, true, false},
    Command{"get", "install", cmd_install, true, false},
    Command{"remove", "remove", cmd_remove, true},
    Command{"rm", "remove", cmd_remove, true},
    Command{"pack", "pack", cmd_pack, true},
    Command{"unpack", "unpack", cmd_unpack, true},
    Command{"login", "login", cmd_login, true},
    Command{"logout", "logout", cmd_logout, true, false},
    Command{"publish", "publish", cmd_publish, true},
    Command{"search", "search", cmd_search, true},
    Command{"info", "info", cmd_info, true},
    Command{"cache", "cache", cmd_cache, true, false},
    Command{"fmt", "fmt", cmd_fmt},
    Command{"test", "test", cmd_test},
    Command{"repl", "repl", cmd_repl, false, false},
    Command{"lsp", "lsp", cmd_lsp, false, false},
};

}  // namespace

std::uint8_t run_cli(std::span<const std::string> arguments) {
    if (arguments.empty()) {
        print_help();
        return 0;
    }
    const std::string_view word = arguments[0];
    const Rest rest = arguments.subspan(1);
    for (const Command& command : kCommands) {
        if (command.word != word) continue;
        if (asks_for_help(command, rest) && print_usage_of(command)) return 0;
        return run_command(command, rest);
    }
    write_err_line("Error: Unknown command '" + std::string(word) + "'\nRun 'orlith --help' for usage.");
    return 1;
}

}  // namespace orlith::cli
