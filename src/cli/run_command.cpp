// `run`: a bytecode image, or a source file loaded, checked, compiled and run
// on the virtual machine.
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/pipeline.h"
#include "native/build_driver.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/spawn.h"

namespace orlith::cli {
namespace {

bool is_image_path(std::string_view path) { return path.size() >= 5 && path.ends_with(".olbc"); }

std::uint8_t run_image_file(std::string_view path) {
    Result<std::string> bytes = platform::read_file(platform::path_from_utf8(path));
    if (!bytes) {
        write_err_line("Error reading bytecode file '" + std::string(path) + "': " + bytes.error());
        return 1;
    }
    Result<BytecodeProgram, BytecodeError> program = BytecodeProgram::decode(std::string_view(bytes.value()));
    if (!program) {
        write_err_line(program.error().display());
        return 1;
    }
    return run_on_vm(program.value());
}

// Whether a source that mentions "gui" or "game" is built natively without
// being asked: only where the native program gets a real window. Elsewhere
// the native build would cost a C compile, leave files beside the source and
// bring nothing the virtual machine lacks.
bool mentions_window(const std::filesystem::path& input) {
    if (!platform::native_programs_open_windows()) return false;
    // Only a regular file is read again: a second read of a pipe or FIFO
    // would wait for ever (or see nothing).
    std::error_code ec;
    Result<std::string> source = std::filesystem::is_regular_file(input, ec)
                                     ? platform::read_file(input)
                                     : Result<std::string>(err("not a regular file"));
    const std::string text = source ? std::move(source).value() : std::string();
    return text.find("gui") != std::string::npos || text.find("game") != std::string::npos;
}

// The native route: with -n (or, where native programs open windows, when
// the entry file mentions "gui" or "game"), build the program natively and
// run that with the program's words. Nothing when the command goes on to the
// virtual machine.
std::optional<std::uint8_t> try_native_route(std::string_view path, bool native,
                                             std::span<const std::string> program_words) {
    const std::filesystem::path input = platform::path_from_utf8(path);
    if (!native && !mentions_window(input)) return std::nullopt;
    Result<std::filesystem::path> built =
        native::compile_to_target(input, std::nullopt, packaging::host_platform(), false, false);
    if (!built) {
        if (!native) return std::nullopt;
        write_err_line("Native compile error: " + built.error());
        return 1;
    }
    // Started by its path, never looked up on PATH.
    std::filesystem::path program = built.value();
    if (!program.has_parent_path()) program = std::filesystem::path(".") / program;
    std::fflush(stdout);
    std::vector<std::string> argv{platform::path_to_utf8(program)};
    argv.insert(argv.end(), program_words.begin(), program_words.end());
    Result<platform::SpawnResult> ran = platform::run_process(argv);
    if (!ran) {
        if (!native) return std::nullopt;
        write_err_line("Failed to run native binary: " + ran.error());
        return 1;
    }
    return static_cast<std::uint8_t>(ran->exit_code & 0xFF);
}

}  // namespace

std::uint8_t execute_file(std::string_view path, bool native, std::span<const std::string> program_words) {
    // An image always runs on the virtual machine.
    if (is_image_path(path)) return run_image_file(path);
    const std::optional<Program> program = load_and_check(path);
    if (!program) return 1;
    if (std::optional<std::uint8_t> status = try_native_route(path, native, program_words)) return *status;
    const std::optional<BytecodeProgram> image = compile(*program);
    if (!image) return 1;
    return run_on_vm(*image);
}

}  // namespace orlith::cli
