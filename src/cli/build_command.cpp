// `build`: compile a source file to a bytecode image beside it.
#include <string>
#include <system_error>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/pipeline.h"
#include "platform/fs.h"
#include "runtime/system.h"

namespace orlith::cli {
namespace {

// A name for the image while it is being written: in the same folder, so the
// final rename stays on one file system and replaces the old image at once.
// The process id keeps two builds of the same file apart.
std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp-" + std::to_string(runtime::os_get_pid());
    return temp;
}

// Writes the whole image or nothing: a failed write leaves the previous file
// (if any) as it was and no partial file behind.
Result<void> write_whole_file(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path temp = temporary_path_for(target);
    if (auto written = platform::write_file(temp, bytes); !written) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return err(written.error());
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return err(ec.message());
    }
    return Ok{};
}

}  // namespace

std::string bytecode_output_path(std::string_view source) {
    std::string_view stem = source;
    if (stem.ends_with(".ol")) {
        stem.remove_suffix(3);
    } else if (stem.ends_with(".oll")) {
        stem.remove_suffix(4);
    }
    return std::string(stem) + ".olbc";
}

std::uint8_t build_file(std::string_view path) {
    const std::optional<Program> program = load_and_check(path);
    if (!program) return 1;
    const std::optional<BytecodeProgram> image = compile(*program);
    if (!image) return 1;
    const std::vector<std::uint8_t> bytes = image->encode();

    const std::string output = bytecode_output_path(path);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = write_whole_file(platform::path_from_utf8(output), view); !written) {
        write_err_line("Error writing bytecode file '" + output + "': " + written.error());
        return 1;
    }
    write_out_line("Compiled '" + std::string(path) + "' -> '" + output + "'");
    return 0;
}

}  // namespace orlith::cli
