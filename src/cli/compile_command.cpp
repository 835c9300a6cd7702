// `compile` and `package`: read the flags, call the native back end or the
// packaging driver once, report the outcome.
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "native/build_driver.h"
#include "packaging/package.h"
#include "platform/fs.h"
#include "platform/output_file.h"

namespace orlith::cli {

// Flags are read in one pass: a later "-o" or "--target" overrides an earlier one, and any word it
// does not know is skipped without error.
std::uint8_t run_compile(std::string_view path, std::span<const std::string> arguments) {
    std::optional<std::string> output;
    // Without "--target" the build is for the platform this program runs on.
    packaging::TargetPlatform target = packaging::host_platform();
    bool emit_c = false;
    bool freestanding = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "-o") {
            // A flag that needs a value cannot come last: "-o" as the final word is an error, not
            // an empty path.
            if (i + 1 >= arguments.size()) {
                write_err_line("Error: -o requires an output path argument.");
                return 1;
            }
            output = arguments[++i];
        } else if (a == "--target") {
            if (i + 1 >= arguments.size()) {
                write_err_line("Error: --target requires a platform argument (windows, linux, android, web).");
                return 1;
            }
            // The platform name is parsed by from_str_loose, and its error text is printed after
            // "Error: ".
            Result<packaging::TargetPlatform> t = packaging::from_str_loose(arguments[++i]);
            if (!t) {
                write_err_line("Error: " + t.error());
                return 1;
            }
            target = t.value();
        } else if (a == "--emit-c") {
            emit_c = true;
        } else if (a == "--freestanding") {
            freestanding = true;
        }
    }
    // The "-o" text becomes a filesystem path only when it is given; otherwise output_path stays
    // empty.
    std::optional<std::filesystem::path> output_path;
    if (output) output_path = platform::path_from_utf8(*output);
    // What goes to our own standard output (-o /dev/stdout) is the output
    // alone: the status line goes to standard error.
    const bool output_is_stdout = output_path && platform::is_standard_output(*output_path);
    Result<std::filesystem::path> produced =
        native::compile_to_target(platform::path_from_utf8(path), output_path, target, emit_c, freestanding);
    if (!produced) {
        write_err_line("AOT Native compilation error: " + produced.error());
        return 1;
    }
    // The path shown is the one compile_to_target returns, not the "-o" text as typed.
    const std::string shown = platform::path_to_utf8(produced.value());
    std::string status;
    if (emit_c) {
        status = "Generated C source: '" + shown + "'";
    } else if (freestanding) {
        status = "AOT compiled freestanding kernel object '" + std::string(path) + "' -> '" + shown + "'";
    } else {
        status = "AOT compiled (" + std::string(packaging::display_text(target)) + ") '" + std::string(path) +
                 "' -> '" + shown + "'";
    }
    if (output_is_stdout) {
        write_err_line(status);
    } else {
        write_out_line(status);
    }
    return 0;
}

// Unlike run_compile, a trailing "-o", "--app-name" or "--package-id" with no value is ignored,
// and that option keeps its default; only "--target" requires its value.
std::uint8_t run_package(std::string_view path, std::span<const std::string> arguments) {
    packaging::PackageOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (a == "-o") {
            if (has_value) options.output_dir = platform::path_from_utf8(arguments[++i]);
        } else if (a == "--app-name") {
            if (has_value) options.app_name = arguments[++i];
        } else if (a == "--package-id") {
            if (has_value) options.package_id = arguments[++i];
        } else if (a == "--target") {
            if (!has_value) {
                write_err_line("Error: --target requires a platform argument (android, web, windows, linux).");
                return 1;
            }
            Result<packaging::TargetPlatform> t = packaging::from_str_loose(arguments[++i]);
            if (!t) {
                write_err_line("Error: " + t.error());
                return 1;
            }
            options.target = t.value();
        }
    }
    // options.target keeps its PackageOptions default unless "--target" was given, and the same
    // value names the platform in the status line.
    Result<std::filesystem::path> bundle = packaging::package_project(platform::path_from_utf8(path), options);
    if (!bundle) {
        write_err_line("Packaging error: " + bundle.error());
        return 1;
    }
    // The newline is part of the text here rather than added by write_out_line, so the output is
    // the same.
    write_out("Packaged (" + std::string(packaging::display_text(options.target)) + ") bundle: '" +
              platform::path_to_utf8(bundle.value()) + "'\n");
    return 0;
}

}  // namespace orlith::cli
