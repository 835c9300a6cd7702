// Usage texts of the dependency, archive, registry and cache commands, line
// by line.
#pragma once

#include <string_view>

namespace orlith::cli::package_usage {

// Each entry is one printed line, and empty entries give blank lines. The flags listed match those
// run_add reads, where "-v" is taken as a short form of "--version".
inline constexpr std::string_view kAdd[] = {
    "Usage: orlith add <dependency> [flags]",
    "",
    "Arguments:",
    "  <dependency>       A registry package: NAME or NAME@REQUIREMENT (e.g. jsonx@^1.0)",
    "                     A package archive: PATH.olpkg (as 'orlith pack' writes it)",
    "                     A Git URL, or a GitHub repo (e.g. user/repo)",
    "                     A local folder: ./PATH, ../PATH, an existing folder, or any path with --path",
    "",
    "Flags:",
    "  --version <req>    Version requirement of a registry package (also -v)",
    "  --registry <url>   Registry to ask (default: ORLITH_REGISTRY_URL, else the central registry)",
    "  --tag <tag>        Pin to a specific Git tag",
    "  --branch <branch>  Pin to a specific Git branch",
    "  --as <name>        Custom dependency alias",
    "  --path             Treat the dependency as a local directory path",
};

// run_install prints this when any argument is a help flag, and ignores all other arguments.
inline constexpr std::string_view kInstall[] = {
    "Usage: orlith install",
    "",
    "Installs all dependencies configured in 'orlith.toml' into 'orlith_modules/'.",
};

// A package name that looks like a flag must follow "--", as run_remove only treats the first
// argument as help when no "--" leads.
inline constexpr std::string_view kRemove[] = {
    "Usage: orlith remove <package_name>",
    "",
    "Removes a dependency from 'orlith.toml' and 'orlith_modules/'.",
};

// run_pack also accepts "--shake" and "--no-pelloc" as spellings not listed here, and rejects any
// other flag.
inline constexpr std::string_view kPack[] = {
    "Usage: orlith pack [dir] [flags]",
    "",
    "Verifies code quality (syntax and types) and bundles project into a .olpkg archive with Pelloc compression.",
    "",
    "Flags:",
    "  -o, --out <path>   Output file path (default: dist/<name>-<version>.olpkg)",
    "  --tree-shake, -s   (Recommended) Drop unreferenced/dead source files not imported from entrypoint",
    "  --no-verify        Skip static type verification before packaging",
    "  --no-compress      Disable Pelloc (.plc) container compression (raw USTAR tar)",
};

// Printed also when unpack is given no arguments, because the archive path is required.
inline constexpr std::string_view kUnpack[] = {
    "Usage: orlith unpack <file.olpkg> [flags]",
    "",
    "Unpacks a .olpkg distribution archive into a destination directory.",
    "",
    "Flags:",
    "  -o, --out <dir>    Destination directory (default: current directory)",
};

// The last line continues with the default address and ")".
inline constexpr std::string_view kLogin[] = {
    "Usage: orlith login [token] [flags]",
    "",
    "Authenticate with the Orlith central package registry.",
    "",
    "Flags:",
    "  --registry <url>   Custom registry URL (default: ",
};

// run_logout prints this only when asked for usage; otherwise it clears the credentials without
// reading any further arguments.
inline constexpr std::string_view kLogout[] = {
    "Usage: orlith logout",
    "",
    "Clear saved registry authentication credentials.",
};

// run_publish accepts "--shake" and "--no-pelloc" as extra spellings too. A token given here is
// used without consulting the saved credentials.
inline constexpr std::string_view kPublish[] = {
    "Usage: orlith publish [dir] [flags]",
    "",
    "Packages with Pelloc compression and publishes a project to the central registry.",
    "",
    "Flags:",
    "  --registry <url>   Custom registry URL",
    "  --token <token>    Registry authentication token (overrides credentials.toml)",
    "  --tree-shake, -s   (Recommended) Drop unreferenced/dead source files not imported from entrypoint",
    "  --no-verify        Skip static type verification before packaging",
    "  --no-compress      Disable Pelloc (.plc) container compression",
};

// Also printed when search gets no arguments, since the query is required.
inline constexpr std::string_view kSearch[] = {
    "Usage: orlith search <query> [flags]",
    "",
    "Search for packages in the central registry.",
    "",
    "Flags:",
    "  --registry <url>   Custom registry URL",
};

// Also printed when info gets no arguments, since the package name is required.
inline constexpr std::string_view kInfo[] = {
    "Usage: orlith info <package_name> [flags]",
    "",
    "Display detailed metadata for a package from the registry.",
    "",
    "Flags:",
    "  --registry <url>   Custom registry URL",
};

// run_cache recognises only these two subcommands, taken from the first argument. Any other word
// ends with status 1 and a hint to run "orlith cache --help".
inline constexpr std::string_view kCache[] = {
    "Usage: orlith cache <subcommand>",
    "",
    "Manage the global package cache (~/.orlith/cache).",
    "",
    "Subcommands:",
    "  clean       Remove all cached packages and archives",
    "  list        List all cached packages and their disk sizes",
};

}  // namespace orlith::cli::package_usage
