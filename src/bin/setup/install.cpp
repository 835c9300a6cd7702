// The install folder, the Path merge and the installation steps.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "bin/setup/setup.h"
#include "platform/atomic_write.h"
#include "platform/env.h"
#include "platform/fs.h"

namespace orlith::setup {

namespace {

// Adds one backslash between the parts unless base is empty or already ends in a separator. For
// example, C:\Users\a and Programs give C:\Users\a\Programs.
std::string join(std::string_view base, std::string_view rest) {
    std::string out(base);
    if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
    return out + std::string(rest);
}

// One Path entry as compared: surrounding blanks and double quotes and
// trailing backslashes dropped, ASCII letters in lower case.
std::string entry_key(std::string_view entry) {
    // For example, a padded, quoted "C:\Tools\" becomes c:\tools, so differently spelled forms of
    // one folder compare equal.
    const auto strip = [](char ch) { return ch == '"' || ch == ' ' || ch == '\t'; };
    while (!entry.empty() && strip(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && (strip(entry.back()) || entry.back() == '\\')) entry.remove_suffix(1);
    std::string out;
    for (char ch : entry) out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

constexpr std::string_view kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orlith";

void add_to_path(const std::string& folder, SetupRegistry& registry) {
    const UserPath current = registry.read_user_path();
    if (current.state == UserPath::State::Unreadable) return;  // never overwrite what could not be read
    // A missing Path is merged as if it were empty. A nullopt result means the folder is already
    // listed, and then nothing is written.
    const auto merged = merge_path(current.state == UserPath::State::Read ? current.text : "", folder);
    if (!merged) return;
    // Written as an expandable string; other programs are told of the change only after the write
    // succeeds.
    if (registry.reg_set_string("Environment", "Path", *merged, true).ok()) {
        registry.broadcast_environment_change();
    }
}

void associate_files(const std::string& exe, SetupRegistry& registry) {
    const std::pair<std::string_view, std::string> values[] = {
        {"Software\\Classes\\.ol", "OrlithSource"},
        {"Software\\Classes\\OrlithSource", "Orlith Source File"},
        {"Software\\Classes\\OrlithSource\\DefaultIcon", "\"" + exe + "\",0"},
        {"Software\\Classes\\OrlithSource\\shell\\open\\command", "\"" + exe + "\" run \"%1\""},
    };
    // Each key gets its default value, since no value name is given. The first failure stops the
    // remaining writes, and the shell is notified only when all four succeeded.
    for (const auto& [key, data] : values) {
        if (!registry.reg_set_string(key, std::nullopt, data, false).ok()) return;
    }
    registry.notify_associations_changed();
}

void write_uninstall_entry(const std::string& exe, SetupRegistry& registry) {
    const std::pair<std::string_view, std::string> values[] = {
        {"DisplayName", "Orlith Programming Language"},
        {"DisplayVersion", "1.0.0"},
        {"Publisher", "Marnstead"},
        {"DisplayIcon", exe},
        {"UninstallString", "cmd.exe /c echo Orlith can be removed by deleting folder"},
    };
    // Each value is attempted even when an earlier one failed, and no failure reaches the caller.
    for (const auto& [name, data] : values) {
        (void)registry.reg_set_string(kUninstallKey, name, data, false);
    }
}

}  // namespace

std::string get_default_install_dir(const EnvLookup& env) {
    // An unset or empty variable counts as absent. With LOCALAPPDATA set to
    // C:\Users\a\AppData\Local the result is C:\Users\a\AppData\Local\Programs\Orlith\bin.
    // USERPROFILE is tried only when that is absent, and the fixed folder only when both are.
    const auto usable = [&](std::string_view name) -> std::optional<std::string> {
        auto value = env(name);
        if (!value || value->empty()) return std::nullopt;
        return value;
    };
    if (auto local = usable("LOCALAPPDATA")) return join(*local, "Programs\\Orlith\\bin");
    if (auto profile = usable("USERPROFILE")) return join(*profile, ".orlith\\bin");
    return "C:\\Orlith\\bin";
}

std::string get_default_install_dir() {
    return get_default_install_dir([](std::string_view name) { return platform::get_env(name); });
}

std::optional<std::string> merge_path(std::string_view current, std::string_view folder) {
    const std::string wanted = entry_key(folder);
    std::size_t start = 0;
    while (start <= current.size()) {
        std::size_t end = current.find(';', start);
        if (end == std::string_view::npos) end = current.size();
        if (entry_key(current.substr(start, end - start)) == wanted) return std::nullopt;
        start = end + 1;
    }
    std::string_view kept = current;
    while (!kept.empty() && kept.back() == ';') kept.remove_suffix(1);
    if (kept.empty()) return std::string(folder);
    return std::string(kept) + ";" + std::string(folder);
}

Result<void> install(const InstallOptions& options, std::string_view executable, SetupRegistry& registry) {
    const std::filesystem::path folder = platform::path_from_utf8(options.folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A creation error and a path that exists but is not a folder both fail here; the message uses
    // the system text for whichever case applies.
    if (ec || !std::filesystem::is_directory(folder)) {
        const std::string reason = ec ? ec.message() : std::make_error_code(std::errc::not_a_directory).message();
        return err("Cannot create folder " + options.folder + ": " + reason);
    }
    if (auto written = platform::write_file_atomic(folder / "orlith.exe", executable); !written) {
        return err("Failed to extract orlith.exe: " + written.error());
    }
    const std::string exe = join(options.folder, "orlith.exe");
    // The registry steps run only after the executable is written, and their own failures are not
    // reported to the caller.
    if (options.add_to_path) add_to_path(options.folder, registry);
    if (options.associate_files) associate_files(exe, registry);
    write_uninstall_entry(exe, registry);
    return Ok{};
}

}  // namespace orlith::setup
