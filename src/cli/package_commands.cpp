// `add`, `install`/`get`, `remove`/`rm`, `pack` and `unpack`: flags read
// here, the work done by the package manager and the bundler.
#include <cstdio>
#include <string>

#include "bundler/bundler.h"
#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/package_usage.h"
#include "manifest/manifest.h"
#include "package_manager/package_manager.h"
#include "platform/fs.h"

namespace orlith::cli {

namespace fs = std::filesystem;
using Args = std::span<const std::string>;

namespace {

// Matches only the exact spellings "-h" and "--help". run_add and run_remove test just the first
// argument with it, while run_install tests every argument.
bool is_help(std::string_view arg) { return arg == "-h" || arg == "--help"; }

// The folder of the manifest found from ".", or "." without one.
fs::path project_folder() {
    auto manifest = OrlithManifest::find_in_dir_or_ancestors(".");
    // A manifest path with no folder part, such as a bare "orlith.toml", has an empty parent_path,
    // so it also maps to "." instead of an empty path.
    if (!manifest || !manifest->has_parent_path()) return ".";
    return manifest->parent_path();
}

// Told once when another command working on the same project holds this
// one up.
void tell_waiting() { write_err_line("Waiting for another orlith command working on this project to finish..."); }

// Writes prefix and message as one line on standard error and gives status 1, so a command can end
// a failed step with a single "return fail(...)".
std::uint8_t fail(std::string_view prefix, const std::string& message) {
    write_err_line(std::string(prefix) + message);
    return 1;
}

// One digit after the point, e.g. 12.345 gives "12.3". snprintf never writes past the 64 bytes and
// always ends the text there.
std::string percent(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

// One write_out_line per entry, so an empty entry prints a blank line and the order of the table
// is the order of output.
void print_usage(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) write_out_line(line);
}

std::uint8_t run_add(Args args) {
    // No argument at all counts as a request for help: usage is printed and the status is 0, not
    // an error.
    if (args.empty() || is_help(args.front())) {
        print_usage(package_usage::kAdd);
        return 0;
    }
    package_manager::AddOptions options;
    std::optional<std::string> dependency;
    const SplitArguments split = split_at_double_dash(args);
    const Args flags = split.options;
    // Only split.options is scanned for flags here. A flag that takes a value consumes the next
    // entry by advancing i.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string& arg = flags[i];
        // Points at the option that a value-taking flag fills, so the single branch below reads
        // the value for all five such flags.
        std::optional<std::string>* value = nullptr;
        if (arg == "--tag") value = &options.tag;
        else if (arg == "--branch") value = &options.branch;
        else if (arg == "--as") value = &options.alias;
        else if (arg == "-v" || arg == "--version") value = &options.version;
        else if (arg == "--registry") value = &options.registry;
        if (value != nullptr) {
            // A value flag in last place, with nothing after it, is dropped and leaves its option
            // unset. A repeated flag keeps the value of its last use.
            if (i + 1 < flags.size()) *value = flags[++i];
        } else if (arg == "--path") {
            options.path = true;
        } else if (!is_flag(arg) && !dependency) {
            dependency = arg;
        } else {
            write_err_line("Unknown argument '" + arg + "' for 'add'");
            return 1;
        }
    }
    // An operand fills the dependency only when no plain word came before the split; e.g. "add
    // --tag v1 -- ./lib" takes "./lib", while "add foo -- bar" fails on "bar".
    for (const std::string& arg : split.operands) {
        if (dependency) {
            write_err_line("Unknown argument '" + arg + "' for 'add'");
            return 1;
        }
        dependency = arg;
    }
    // Reached when only flags were given, e.g. "add --tag v1".
    if (!dependency) {
        write_err_line("Error: Missing dependency for 'add'.\nUsage: orlith add <url|repo|path>");
        return 1;
    }
    // The project folder is looked up only now, after the arguments are known to be valid. options
    // is moved because nothing reads it afterwards.
    auto summary = package_manager::add_dependency(project_folder(), *dependency, std::move(options), tell_waiting);
    if (!summary) return fail("Add error: ", summary.error());
    write_out_line(*summary);
    return 0;
}

std::uint8_t run_install(Args args) {
    // Any help flag anywhere wins. Every other argument is ignored, not rejected.
    for (const std::string& arg : args) {
        if (is_help(arg)) {
            print_usage(package_usage::kInstall);
            return 0;
        }
    }
    auto count = package_manager::install_dependencies(project_folder(), tell_waiting);
    if (!count) return fail("Install error: ", count.error());
    write_out_line("Installed " + std::to_string(*count) + " dependencies.");
    return 0;
}

std::uint8_t run_remove(Args args) {
    // The name is the first argument whatever it looks like, or the one
    // after a leading "--".
    const bool after_dash = !args.empty() && args.front() == "--";
    // Dropping the marker lets a package named like a flag be removed: "remove -- --help" removes
    // "--help" instead of printing usage.
    if (after_dash) args = args.subspan(1);
    if (args.empty() || (!after_dash && is_help(args.front()))) {
        print_usage(package_usage::kRemove);
        return 0;
    }
    // Only the first remaining argument is used; any further words are ignored.
    auto message = package_manager::remove_dependency(project_folder(), args.front(), tell_waiting);
    if (!message) return fail("Remove error: ", message.error());
    write_out_line(*message);
    return 0;
}

std::uint8_t run_pack(Args args) {
    if (asks_for_usage(args)) {
        print_usage(package_usage::kPack);
        return 0;
    }
    std::string folder = ".";
    bundler::PackOptions options;
    const SplitArguments split = split_at_double_dash(args);
    const Args flags = split.options;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string& arg = flags[i];
        // "-o" with no following word leaves options.output unset, so the bundler picks its
        // default archive path.
        if (arg == "-o" || arg == "--out") {
            if (i + 1 < flags.size()) options.output = platform::path_from_utf8(flags[++i]);
        } else if (arg == "-s" || arg == "--shake" || arg == "--tree-shake") {
            options.tree_shake = true;
        } else if (arg == "--no-verify") {
            options.no_verify = true;
        } else if (arg == "--no-compress" || arg == "--no-pelloc") {
            options.no_compress = true;
        } else if (is_flag(arg)) {
            write_err_line("Unknown argument '" + arg + "' for 'pack'");
            return 1;
        } else {
            // Each plain word replaces the previous one, so the last plain word before the split
            // names the folder.
            folder = arg;
        }
    }
    // An operand overrides any folder given among the flags, and the last operand wins; e.g. "pack
    // a -- b c" packs "c".
    if (!split.operands.empty()) folder = split.operands.back();
    auto packed = bundler::pack_project(platform::path_from_utf8(folder), options);
    if (!packed) return fail("Packaging error: ", packed.error());
    const bundler::PackResult& r = *packed;
    write_out_line("Successfully packaged '" + r.name + "' v" + r.version + ":");
    write_out_line("  Archive:   " + platform::path_to_utf8(r.archive_path));
    write_out_line("  Files (" + std::to_string(r.file_count) + "):");
    for (const std::string& file : r.files) write_out_line("    + " + file);
    // raw_size, archive_size and saved_percent all come from the bundler and are only formatted
    // here.
    if (r.compressed) {
        write_out_line("  Pelloc:    Compressed (" + std::to_string(r.raw_size) + " raw -> " +
                       std::to_string(r.archive_size) + " bytes, " + percent(r.saved_percent) + "% saved)");
    } else {
        write_out_line("  Pelloc:    Uncompressed (" + std::to_string(r.archive_size) + " bytes)");
    }
    write_out_line("  Size:      " + std::to_string(r.archive_size) + " bytes");
    write_out_line("  SHA-256:   " + r.sha256);
    // The tip is printed only when the flag was not given, as the last line of the output.
    if (!options.tree_shake) {
        write_out_line("  Tip:       Pass '--tree-shake' (or '-s') to prune unreferenced code and optimize package size.");
    }
    return 0;
}

std::uint8_t run_unpack(Args args) {
    // Unlike pack, which defaults to ".", unpack needs an archive, so no argument at all prints
    // usage.
    if (args.empty() || asks_for_usage(args)) {
        print_usage(package_usage::kUnpack);
        return 0;
    }
    std::string destination = ".";
    std::optional<std::string> archive;
    const SplitArguments split = split_at_double_dash(args);
    const Args flags = split.options;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string& arg = flags[i];
        // A value flag with nothing after it keeps the default destination ".".
        if (arg == "-o" || arg == "--out") {
            if (i + 1 < flags.size()) destination = flags[++i];
        } else if (!is_flag(arg) && !archive) {
            archive = arg;
        }
    }
    // The first operand is used only when no plain word came before the split; e.g. "unpack -o out
    // -- a.olpkg" takes "a.olpkg".
    if (!archive && !split.operands.empty()) archive = split.operands.front();
    if (!archive) {
        write_err_line("Error: Missing .olpkg archive path.");
        return 1;
    }
    auto count = bundler::unpack_package(platform::path_from_utf8(*archive), platform::path_from_utf8(destination));
    if (!count) return fail("Unpack error: ", count.error());
    // The destination is shown as it was typed, e.g. "." when no -o was given.
    write_out_line("Extracted " + std::to_string(*count) + " files to '" + destination + "'");
    return 0;
}

}  // namespace orlith::cli
