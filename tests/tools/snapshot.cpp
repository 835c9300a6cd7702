// orlith_snapshot [--interp] [--mouse X Y] [--buttons MASK] [--click]
//                 [--wheel N] [--png OUT] FILE
//
// Runs FILE as `orlith run` does (load, check, compile, run on the virtual
// machine), or with --interp on the tree-walking interpreter, with the
// engine's mouse preset before the program starts, then
// prints "snapshot: WIDTHxHEIGHT CHECKSUM" for the last frame drawn: the
// FNV-1a 64 hash of its pixels, each as the bytes A, R, G, B, in sixteen
// lower-case hexadecimal digits. With --png the frame is written as a PNG.
// The exit status is the program's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/pipeline.h"
#include "platform/fs.h"
#include "interpreter/interpreter.h"
#include "png.h"
#include "run_interpreter.h"
#include "runtime/window_state.h"
#include "vm/machine.h"

namespace {

std::uint64_t fnv1a(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t p : pixels) {
        for (int shift : {24, 16, 8, 0}) {
            h ^= (p >> shift) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

int usage() {
    std::fputs(
        "usage: orlith_snapshot [--interp] [--mouse X Y] [--buttons MASK] [--click] [--wheel N] [--png OUT] FILE\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The mouse preset is gathered here and copied into the engine's window.
    orlith::runtime::WindowState window;
    bool on_interpreter = false;
    std::string file, png;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--interp") {
            on_interpreter = true;
        } else if (arg == "--mouse") {
            const char* x = next();
            const char* y = next();
            if (!x || !y) return usage();
            window.mouse_x = std::strtoll(x, nullptr, 10);
            window.mouse_y = std::strtoll(y, nullptr, 10);
        } else if (arg == "--buttons") {
            const char* mask = next();
            if (!mask) return usage();
            const long bits = std::strtol(mask, nullptr, 10);
            for (int b = 0; b < 8; ++b) window.mouse_buttons[b] = (bits >> b) & 1;
        } else if (arg == "--click") {
            window.mouse_clicked = true;
        } else if (arg == "--wheel") {
            const char* n = next();
            if (!n) return usage();
            window.mouse_wheel = std::strtoll(n, nullptr, 10);
        } else if (arg == "--png") {
            const char* out = next();
            if (!out) return usage();
            png = out;
        } else if (file.empty()) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();

    auto program = orlith::cli::load_and_check(file);
    if (!program) return 1;
    orlith::OrlithVM vm;
    orlith::Interpreter interpreter;
    orlith::runtime::WindowState& engine_window = on_interpreter ? interpreter.window() : vm.frame_buffer();
    engine_window.mouse_x = window.mouse_x;
    engine_window.mouse_y = window.mouse_y;
    engine_window.mouse_wheel = window.mouse_wheel;
    engine_window.mouse_buttons = window.mouse_buttons;
    engine_window.mouse_clicked = window.mouse_clicked;
    int status = 1;
    if (on_interpreter) {
        status = orlith::test::run_on_interpreter(interpreter, *program);
    } else {
        auto image = orlith::cli::compile(*program);
        if (!image) return 1;
        status = orlith::cli::run_on_machine(vm, *image);
    }
    std::fflush(stdout);

    const orlith::runtime::WindowState& frame = engine_window;
    std::printf("snapshot: %lldx%lld %016llx\n", static_cast<long long>(frame.width),
                static_cast<long long>(frame.height), static_cast<unsigned long long>(fnv1a(frame.pixels)));
    if (!png.empty()) {
        const std::string bytes = orlith::test::encode_png(frame.pixels, static_cast<std::uint32_t>(frame.width),
                                                           static_cast<std::uint32_t>(frame.height));
        if (!orlith::platform::write_file(orlith::platform::path_from_utf8(png), bytes)) {
            std::fprintf(stderr, "cannot write %s\n", png.c_str());
            return 1;
        }
    }
    return status;
}
