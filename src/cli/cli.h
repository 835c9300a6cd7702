// The command-line driver: picks a command handler by the first word. Every
// handler returns the command's status byte, which becomes the process exit
// status: 0 success, 1 a reported error, or the status of the program `run`
// ran. Results go to standard output, errors to standard error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::cli {

inline constexpr const char* kVersionText = "Orlith 1.0.0 (Marnstead)";

// Runs one command; the byte returned is the process exit status.
std::uint8_t run_cli(std::span<const std::string> arguments);

void print_help();
void print_version();
// The usage of a command without a usage text of its own: a "Usage:" line,
// the command's lines of the help text and the flags they leave out. False
// when the help text has no line for `name`.
bool print_command_usage(std::string_view name);

// The input path of run, check, build, compile and package: `explicit_path`
// unchanged when given, else the entry point of the "orlith.toml" in the
// working folder, joined to that folder. The error is the message to print;
// its usage line names `command`.
Result<std::string> resolve_target_or_entrypoint(std::string_view command,
                                                 std::optional<std::string_view> explicit_path);

// `run`: a ".olbc" image or a source file, on the virtual machine, or with
// `native` built with the C back end and that executable run. `program_words`
// are the program's own arguments: the virtual machine's program sees them
// at the end of the whole command line, the executable as its arguments.
std::uint8_t execute_file(std::string_view path, bool native, std::span<const std::string> program_words);
// `check`: load and type-check.
std::uint8_t check_file(std::string_view path);
// `build` without a target name: writes the bytecode image beside the source.
std::uint8_t build_file(std::string_view path);
// The image path `build` writes for `source`: the text without a final ".ol"
// or else ".oll", plus ".olbc".
std::string bytecode_output_path(std::string_view source);

// `compile` and `package`, and `build` with a target name.
std::uint8_t run_compile(std::string_view path, std::span<const std::string> arguments);
std::uint8_t run_package(std::string_view path, std::span<const std::string> arguments);

// `fmt`: formats the named files and the ".ol" files under the named folders
// (default "."), or with "--check" reports those that would change.
std::uint8_t run_fmt(std::span<const std::string> arguments);
// Appends the ".ol" files under `folder`, skipping folders named "target" or
// "orlith_modules" or beginning with ".".
void collect_ol_files_recursive(const std::filesystem::path& folder, std::vector<std::filesystem::path>& list);
// `test`: runs the test suites on the virtual machine or the interpreter.
std::uint8_t run_test(std::span<const std::string> arguments);
// `repl`: the interactive prompt, on a thread with a program-sized stack;
// status 0 however the prompt ends.
std::uint8_t run_repl();

// `init`: reads its flags and calls init_project.
std::uint8_t run_init(std::span<const std::string> arguments);
// Writes a new project into `folder`; returns the message to print, or the
// error, which the caller prints after "Init error: ".
Result<std::string> init_project(const std::filesystem::path& folder, bool library, std::optional<std::string> name);

// The dependency and archive commands: add, install (get), remove (rm),
// pack, unpack; each takes the arguments after its command word.
std::uint8_t run_add(std::span<const std::string> arguments);
std::uint8_t run_install(std::span<const std::string> arguments);
std::uint8_t run_remove(std::span<const std::string> arguments);
std::uint8_t run_pack(std::span<const std::string> arguments);
std::uint8_t run_unpack(std::span<const std::string> arguments);

// The registry and cache commands.
std::uint8_t run_login(std::span<const std::string> arguments);
std::uint8_t run_logout(std::span<const std::string> arguments);
std::uint8_t run_publish(std::span<const std::string> arguments);
std::uint8_t run_search(std::span<const std::string> arguments);
std::uint8_t run_info(std::span<const std::string> arguments);
std::uint8_t run_cache(std::span<const std::string> arguments);

// Prints usage lines on standard output.
void print_usage(std::span<const std::string_view> lines);

}  // namespace orlith::cli
