// `run`: a bytecode image, or a source file loaded, checked, compiled and run
// on the virtual machine.
#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/pipeline.h"
#include "platform/fs.h"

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

}  // namespace

std::uint8_t execute_file(std::string_view path, bool /*native*/) {
    // An image always runs on the virtual machine. So does a source program
    // for now: this build has no native back end to try first.
    if (is_image_path(path)) return run_image_file(path);
    const std::optional<Program> program = load_and_check(path);
    if (!program) return 1;
    const std::optional<BytecodeProgram> image = compile(*program);
    if (!image) return 1;
    return run_on_vm(*image);
}

}  // namespace orlith::cli
