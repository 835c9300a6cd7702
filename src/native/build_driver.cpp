/*
 * Turns one source file into a build product. compile_file_to_c loads the program, type-checks it
 * and generates C text. compile_to_target writes that C to disk, then calls gcc for Windows or
 * Linux, emcc for the web (falling back to a packaged project), or the packager for Android.
 * Before each write, refuse_input checks the destination against the source path. Failures come
 * back as Result errors carrying the tool's message; nothing is printed.
 */
#include "native/build_driver.h"

#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#include "gui/default_font.h"
#include "loader/loader.h"
#include "native/native_compiler.h"
#include "packaging/bundle_files.h"
#include "packaging/package.h"
#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/spawn.h"
#include "platform/utf8.h"
#include "semantics/type_checker.h"

namespace orlith::native {

namespace fs = std::filesystem;
using packaging::TargetPlatform;

namespace {

// A bare file name has an empty parent, so "." stands in and joined paths stay relative to the
// working directory: "app.exe" gives "./assets/fonts".
fs::path parent_or_dot(const fs::path& p) {
    fs::path parent = p.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Falls back to "output" when the stem is empty or not valid UTF-8, so generated names stay usable
// text; "src/game.ol" gives "game".
std::string file_stem(const fs::path& path) {
    std::string stem = platform::path_to_utf8(path.stem());
    if (stem.empty() || !utf8::is_valid(stem)) return "output";
    return stem;
}

std::string text(const fs::path& p) { return platform::path_to_utf8(p); }

// A build must never write over its own source.
Result<void> refuse_input(const fs::path& input, const fs::path& written, std::string_view what) {
    if (packaging::same_file_path(input, written))
        return err("The " + std::string(what) + " '" + text(written) + "' would overwrite the input file");
    return {};
}

// The default font beside a Windows build, written once.
void provide_font_asset(const fs::path& artefact) {
    const fs::path folder = parent_or_dot(artefact) / "assets" / "fonts";
    const fs::path file = folder / "inter.ttf";
    std::error_code ec;
    // Any status other than not_found counts as present, so an existing font (or anything else at
    // that path) is left alone; when the status query itself fails, ec is set and the write goes
    // ahead.
    if (fs::status(file, ec).type() != fs::file_type::not_found && !ec) return;
    // Errors from creating the folder and from the write are dropped, so a missing font never
    // fails an otherwise finished build.
    fs::create_directories(folder, ec);
    const auto font = gui::default_font_data();
    (void)platform::write_file_atomic(
        file, std::string_view(reinterpret_cast<const char*>(font.data()), font.size()));
}

Result<fs::path> gcc_build(const fs::path& input, const fs::path& c_file, const std::optional<fs::path>& output,
                           const std::string& stem, bool windows, bool freestanding) {
    // "game" becomes "game.o" when freestanding, "game.exe" for Windows, and plain "game"
    // otherwise.
    const std::string name = freestanding ? stem + ".o" : windows ? stem + ".exe" : stem;
    // Without -o the artefact goes beside the source, and it is checked against the source before
    // gcc runs.
    const fs::path artefact = output ? *output : input.parent_path() / platform::path_from_utf8(name);
    if (auto r = refuse_input(input, artefact, "output file"); !r) return err(r.error());
    std::vector<std::string> argv = {"gcc", "-O2"};
    // Freestanding builds only compile (-c) with no standard library, so no libraries are added
    // below.
    if (freestanding) {
        argv.insert(argv.end(), {"-ffreestanding", "-nostdlib", "-mno-red-zone", "-c"});
    } else if (windows) {
        argv.push_back("-D_WIN32_WINNT=0x0600");
    }
    // Libraries are appended after the source and -o, since gcc resolves a library only for
    // objects named before it.
    argv.insert(argv.end(), {text(c_file), "-o", text(artefact)});
    if (!freestanding) {
        if (windows) {
            argv.insert(argv.end(), {"-lm", "-luser32", "-lgdi32", "-lkernel32", "-lwinmm", "-lws2_32"});
        } else {
            argv.insert(argv.end(), {"-lm", "-ldl", "-lpthread", "-lrt"});
        }
    }
    platform::SpawnOptions options;
    // Output is captured so gcc's stderr can go into the error message; the null stdin keeps the
    // compiler from waiting on input.
    options.capture_output = true;
    options.stdin_mode = platform::StdinMode::null_device;
    Result<platform::SpawnResult> ran = platform::run_process(argv, options);
    // This branch means gcc could not be started at all; a nonzero exit is handled separately with
    // its sanitized stderr.
    if (!ran) return err("Failed to invoke 'gcc'. Ensure gcc or clang is installed in PATH: " + ran.error());
    if (ran->exit_code != 0)
        return err("C compilation with gcc failed with exit status: " + exit_status_text(ran->exit_code) + "\n" +
                   utf8::sanitize(ran->err));
    // The font is placed only after a successful Windows build.
    if (windows) provide_font_asset(artefact);
    return artefact;
}

Result<fs::path> bundle_instead(const fs::path& input, const std::optional<fs::path>& output, const std::string& stem,
                                TargetPlatform target) {
    packaging::PackageOptions options;
    options.app_name = stem;
    // If given, output is the bundle folder itself; otherwise it is "<parent>/<stem>_<target
    // display text>".
    options.output_dir =
        output ? *output
               : parent_or_dot(input) / platform::path_from_utf8(stem + "_" + std::string(packaging::display_text(target)));
    options.target = target;
    return packaging::package_project(input, options);
}

}  // namespace

std::string exit_status_text(int code) {
    if (code < 0) {
        char buf[16];
        // A negative status is reread as its 32-bit pattern: -1073741819 prints "exit code:
        // 0xC0000005". Non-negative codes print in decimal: 3 gives "exit code: 3".
        std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
        return std::string("exit code: ") + buf;
    }
    return "exit code: " + std::to_string(code);
}

Result<std::string> compile_file_to_c(const fs::path& path, bool freestanding) {
    Result<Program> program = loader::load_program(path);
    if (!program) return err(program.error());
    {
        TypeChecker checker;
        if (auto checked = checker.check_program(program.value()); !checked) return err(checked.error().to_string());
    }
    NativeCompiler compiler;
    compiler.freestanding = freestanding;
    return compiler.compile_program(program.value());
}

Result<fs::path> compile_to_target(const fs::path& path, const std::optional<fs::path>& output, TargetPlatform target,
                                   bool emit_c, bool freestanding) {
    // C is generated before any file is written, so a source error leaves the disk untouched.
    Result<std::string> c_text = compile_file_to_c(path, freestanding);
    if (!c_text) return err(c_text.error());
    const std::string stem = file_stem(path);
    // -o names the C file only with emit_c; otherwise it names the final artefact, and the C goes
    // beside the source: "src/game.ol" gives "src/game.c".
    const fs::path c_file =
        output && emit_c ? *output : path.parent_path() / platform::path_from_utf8(stem + ".c");
    if (auto r = refuse_input(path, c_file, "C file"); !r) return err(r.error());
    if (auto w = platform::write_file(c_file, c_text.value()); !w) return err("Failed to write C output file: " + w.error());
    // With emit_c every target stops here and returns the C file.
    if (emit_c) return c_file;

    switch (target) {
        case TargetPlatform::Windows:
            return gcc_build(path, c_file, output, stem, true, freestanding);
        case TargetPlatform::Linux:
            return gcc_build(path, c_file, output, stem, false, freestanding);
        case TargetPlatform::Android:
            // Android builds no native code here; the packager works from the source path.
            return bundle_instead(path, output, stem, TargetPlatform::Android);
        case TargetPlatform::Web: {
            // The default page swaps the extension: "src/game.ol" gives "src/game.html".
            const fs::path page = output ? *output : fs::path(path).replace_extension("html");
            if (auto r = refuse_input(path, page, "output file"); !r) return err(r.error());
            const std::vector<std::string> argv = {"emcc", "-O2", text(c_file), "-s", "WASM=1", "-s",
                                                   "ALLOW_MEMORY_GROWTH=1", "-s",
                                                   "EXPORTED_RUNTIME_METHODS=['ccall','cwrap']", "-o", text(page)};
            Result<platform::SpawnResult> ran = platform::run_process(argv);
            // Any emcc failure, whether it could not start or exited nonzero, falls back to a web
            // bundle, and emcc's error is not reported.
            if (ran && ran->exit_code == 0) return page;
            return bundle_instead(path, output, stem, TargetPlatform::Web);
        }
    }
    // Reached only for a target value outside the listed cases.
    return err("Unknown target platform");
}

Result<fs::path> compile_to_native(const fs::path& path, const std::optional<fs::path>& output, bool emit_c,
                                   bool freestanding) {
    return compile_to_target(path, output, TargetPlatform::Windows, emit_c, freestanding);
}

}  // namespace orlith::native
