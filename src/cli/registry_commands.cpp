// `login`, `logout`, `publish`, `search`, `info` and `cache`. Texts that
// come from a registry are printed with control characters replaced.
#include <cstdio>
#include <optional>
#include <string>

#include "bundler/bundler.h"
#include "cache/cache.h"
#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/package_usage.h"
#include "credentials/credentials.h"
#include "manifest/manifest.h"
#include "platform/fs.h"
#include "platform/std_streams.h"
#include "platform/utf8.h"
#include "registry/api.h"
#include "runtime/console.h"

namespace orlith::cli {

namespace fs = std::filesystem;
using Args = std::span<const std::string>;

namespace {

// "--registry" with its value, and the first plain argument.
struct RegistryArgs {
    // The value after the last "--registry"; it stays unset when the flag is absent or is the
    // final argument.
    std::optional<std::string> registry;
    // The first word that is_flag rejects before the split, otherwise the first operand after it.
    std::optional<std::string> word;
};

// Unknown flags and extra words are ignored rather than rejected, so login, search and info never
// fail on a stray flag.
RegistryArgs read_registry_args(Args args) {
    RegistryArgs out;
    const SplitArguments split = split_at_double_dash(args);
    const Args flags = split.options;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] == "--registry") {
            if (i + 1 < flags.size()) out.registry = flags[++i];
        } else if (!is_flag(flags[i]) && !out.word) {
            out.word = flags[i];
        }
    }
    // An operand is used only when no plain word came first, which lets a query that looks like a
    // flag be given after "--".
    if (!out.word && !split.operands.empty()) out.word = split.operands.front();
    return out;
}

// A failure whose message came from the registry, shown with its
// unprintable characters escaped.
std::uint8_t fail_printable(std::string_view prefix, const std::string& message) {
    write_err_line(std::string(prefix) + registry::printable(message));
    return 1;
}

// An empty text becomes the fallback as it is; any other text goes through registry::printable.
// E.g. an empty description prints "No description".
std::string or_text(const std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : registry::printable(text);
}

}  // namespace

std::uint8_t run_login(Args args) {
    if (asks_for_usage(args)) {
        // print_usage gets every entry but the last (size minus one); that final entry is printed
        // just below, joined to the default registry URL and ")".
        print_usage(std::span(package_usage::kLogin).first(std::size(package_usage::kLogin) - 1));
        write_out_line(std::string(package_usage::kLogin[std::size(package_usage::kLogin) - 1]) +
                       std::string(credentials::kDefaultRegistryUrl) + ")");
        return 0;
    }
    RegistryArgs parsed = read_registry_args(args);
    std::string token;
    // A token given as an argument is used as typed, without trimming or the empty check below.
    if (parsed.word) {
        token = *parsed.word;
    } else {
        write_out("Enter Parcelry API Token: ");
        // Flushed so the prompt is visible before the read waits on standard input.
        std::fflush(stdout);
        std::optional<std::string> line;
        {
            // The braces end hidden's scope right after the read, so input handling is back to
            // normal before any error or success line is printed.
            platform::HiddenInput hidden;
            line = runtime::read_raw_line(stdin);
            // The line end typed was not shown either.
            if (hidden.active()) write_out_line("");
        }
        // No line at all, e.g. at end of input, leaves the token empty. A line is trimmed first,
        // so a line of only spaces is refused as empty too.
        if (line) token = std::string(utf8::trim(*line));
        if (token.empty()) {
            write_err_line("Error: Token cannot be empty.");
            return 1;
        }
    }
    // Without --registry the token is saved for the default registry URL, not for
    // credentials::get_active_registry_url as used by publish, search and info.
    const std::string registry = parsed.registry ? *parsed.registry : std::string(credentials::kDefaultRegistryUrl);
    if (auto saved = credentials::save_auth_token(token, registry); !saved)
        return fail_printable("Login failed: ", saved.error());
    write_out_line("Successfully logged in to registry '" + registry + "'.");
    return 0;
}

std::uint8_t run_logout(Args args) {
    if (asks_for_usage(args)) {
        print_usage(package_usage::kLogout);
        return 0;
    }
    if (auto cleared = credentials::clear_auth_token(); !cleared)
        return fail_printable("Logout failed: ", cleared.error());
    write_out_line("Successfully cleared registry credentials.");
    return 0;
}

std::uint8_t run_publish(Args args) {
    if (asks_for_usage(args)) {
        print_usage(package_usage::kPublish);
        return 0;
    }
    std::string folder = ".";
    bundler::PackOptions options;
    std::optional<std::string> token;
    std::optional<std::string> registry;
    const SplitArguments split = split_at_double_dash(args);
    const Args flags = split.options;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string& arg = flags[i];
        if (arg == "-s" || arg == "--shake" || arg == "--tree-shake") {
            options.tree_shake = true;
        } else if (arg == "--token" || arg == "--registry") {
            // One branch serves both value flags: the conditional picks which optional receives
            // the next word. A flag in last place is dropped.
            if (i + 1 < flags.size()) (arg == "--token" ? token : registry) = flags[++i];
        } else if (arg == "--no-verify") {
            options.no_verify = true;
        } else if (arg == "--no-compress" || arg == "--no-pelloc") {
            options.no_compress = true;
        } else if (is_flag(arg)) {
            write_err_line("Unknown argument '" + arg + "' for 'publish'");
            return 1;
        } else {
            folder = arg;
        }
    }
    // As in pack, the last operand overrides any folder named before the split.
    if (!split.operands.empty()) folder = split.operands.back();
    // The search starts at the named folder, so publish also works from inside a project's
    // subfolder.
    auto manifest_path = OrlithManifest::find_in_dir_or_ancestors(platform::path_from_utf8(folder));
    if (!manifest_path) {
        write_err_line("Error: No 'orlith.toml' manifest found in '" + folder + "' or its parents.");
        return 1;
    }
    auto manifest = OrlithManifest::from_file(*manifest_path);
    if (!manifest) return fail_printable("Error reading manifest: ", manifest.error());
    if (!options.tree_shake) {
        write_out_line("Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.");
    }
    write_out_line("Packaging '" + manifest->package.name + "' v" + manifest->package.version + " with Pelloc...");
    // A manifest path with no folder part packs "." instead of an empty path.
    const fs::path project = manifest_path->has_parent_path() ? manifest_path->parent_path() : fs::path(".");
    // Packing runs before the token is looked for, so a missing login is only reported after the
    // archive has been written.
    auto packed = bundler::pack_project(project, options);
    if (!packed) return fail_printable("Packaging failed: ", packed.error());
    // An explicit --registry wins over the active registry, and the saved token is then looked up
    // for that same address.
    const std::string address = registry ? *registry : credentials::get_active_registry_url();
    // A --token argument skips this lookup entirely.
    if (!token) token = credentials::load_auth_token(address);
    if (!token) {
        write_err_line("Error: Not logged in. Run 'orlith login' or set ORLITH_TOKEN.");
        return 1;
    }
    write_out_line("Publishing to " + address + "...");
    auto published =
        registry::publish_package(address, *token, packed->archive_path, manifest->package, packed->sha256);
    if (!published) return fail_printable("Publish error: ", published.error());
    write_out_line("Success: " + registry::printable(*published));
    return 0;
}

std::uint8_t run_search(Args args) {
    if (args.empty() || asks_for_usage(args)) {
        print_usage(package_usage::kSearch);
        return 0;
    }
    const RegistryArgs parsed = read_registry_args(args);
    if (!parsed.word) {
        write_err_line("Error: Missing search query.");
        return 1;
    }
    const std::string address = parsed.registry ? *parsed.registry : credentials::get_active_registry_url();
    auto found = registry::search_packages(address, *parsed.word);
    if (!found) return fail_printable("Search error: ", found.error());
    // The query is escaped only for echoing; the raw word is what was sent to the registry.
    const std::string query = registry::printable(*parsed.word);
    if (found->empty()) {
        write_out_line("No packages found matching '" + query + "'.");
        return 0;
    }
    write_out_line("Found " + std::to_string(found->size()) + " package(s) matching '" + query + "':");
    write_out_line("");
    // The name and version of every result are escaped, and the description too unless it is
    // empty.
    for (const registry::RegistryPackage& p : *found) {
        write_out_line("  " + registry::printable(p.name) + " (" + registry::printable(p.version) + ") - " +
                       or_text(p.description, "No description"));
    }
    return 0;
}

std::uint8_t run_info(Args args) {
    if (args.empty() || asks_for_usage(args)) {
        print_usage(package_usage::kInfo);
        return 0;
    }
    const RegistryArgs parsed = read_registry_args(args);
    if (!parsed.word) {
        write_err_line("Error: Missing package name.");
        return 1;
    }
    const std::string address = parsed.registry ? *parsed.registry : credentials::get_active_registry_url();
    auto info = registry::get_package_info(address, *parsed.word);
    if (!info) return fail_printable("Info error: ", info.error());
    write_out_line("Package:     " + registry::printable(info->name));
    write_out_line("Version:     " + registry::printable(info->version));
    write_out_line("Description: " + or_text(info->description, "None"));
    write_out_line("License:     " + or_text(info->license, "None"));
    // The checksum and download lines are left out when empty, rather than shown as "None" like
    // description and license.
    if (!info->checksum.empty()) write_out_line("SHA-256:     " + registry::printable(info->checksum));
    if (!info->download_url.empty()) write_out_line("Download:    " + registry::printable(info->download_url));
    return 0;
}

std::uint8_t run_cache(Args args) {
    if (args.empty() || asks_for_usage(args)) {
        print_usage(package_usage::kCache);
        return 0;
    }
    // Only the first argument is the subcommand; any words after it are ignored.
    const std::string& sub = args.front();
    if (sub == "clean") {
        auto freed = cache::clean_cache();
        if (!freed) return fail_printable("Failed to clean cache: ", freed.error());
        write_out_line("Cleaned global package cache (freed " + std::to_string(*freed) + " bytes).");
        return 0;
    }
    if (sub == "list") {
        // Listing has no failure path: a cache that cannot be read shows up as an empty vector,
        // and the command still succeeds.
        const std::vector<cache::CachedPackage> packages = cache::list_cached_packages();
        if (packages.empty()) {
            write_out_line("Global package cache is empty.");
            return 0;
        }
        write_out_line("Cached Packages (" + std::to_string(packages.size()) + "):");
        for (const cache::CachedPackage& p : packages) {
            // Each line gives the cached name, version and size in bytes; e.g. "  jsonx v1.2.0
            // (4096 bytes)".
            write_out_line("  " + p.name + " v" + p.version + " (" + std::to_string(p.size) + " bytes)");
        }
        return 0;
    }
    // Any other subcommand gives status 1 after the hint.
    write_err_line("Unknown cache subcommand '" + sub + "'. Run 'orlith cache --help'.");
    return 1;
}

}  // namespace orlith::cli
