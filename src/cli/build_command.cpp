// `build`: compile a source file to a bytecode image beside it.
#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/pipeline.h"
#include "platform/atomic_write.h"
#include "platform/fs.h"

namespace orlith::cli {

std::string bytecode_output_path(std::string_view source) {
    std::string_view stem = source;
    // Only one suffix is removed, and ".ol" is tried first: "app.ol" gives "app.olbc", "lib.oll"
    // gives "lib.olbc", "notes.txt" gives "notes.txt.olbc".
    if (stem.ends_with(".ol")) {
        stem.remove_suffix(3);
    } else if (stem.ends_with(".oll")) {
        stem.remove_suffix(4);
    }
    return std::string(stem) + ".olbc";
}

std::uint8_t build_file(std::string_view path) {
    // A failed load, check or compile returns status 1 without a message from this function, and
    // no image file is written.
    const std::optional<Program> program = load_and_check(path);
    if (!program) return 1;
    const std::optional<BytecodeProgram> image = compile(*program);
    if (!image) return 1;
    const std::vector<std::uint8_t> bytes = image->encode();

    const std::string output = bytecode_output_path(path);
    // The encoded bytes are viewed as characters without copying, because the writer takes a
    // string view.
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = platform::write_file_atomic(platform::path_from_utf8(output), view); !written) {
        write_err_line("Error writing bytecode file '" + output + "': " + written.error());
        return 1;
    }
    write_out_line("Compiled '" + std::string(path) + "' -> '" + output + "'");
    return 0;
}

}  // namespace orlith::cli
