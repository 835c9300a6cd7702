// `init`: a new project with its manifest, one entry source file and a
// ".gitignore".
#include <string>
#include <system_error>

#include "bundler/package_name.h"
#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/init_templates.h"
#include "manifest/manifest.h"
#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "runtime/text.h"

namespace orlith::cli {
namespace {

namespace fs = std::filesystem;

std::string fill_template(std::string_view text, std::string_view name) {
    std::string out;
    const std::size_t at = text.find("{}");
    out.append(text.substr(0, at));
    out.append(name);
    out.append(text.substr(at + 2));
    return out;
}

bool is_line_break_or_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// The name goes into the manifest between double quotes and into the first
// line of the entry file, so it must not end either early.
std::optional<std::string> invalid_name_reason(std::string_view name) {
    if (!utf8::is_valid(name)) return "it is not valid UTF-8 text";
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t cp = utf8::decode(name, pos);
        if (cp == '"') return "it contains a double quote";
        if (is_line_break_or_control(cp)) return "it contains a line break or control character";
    }
    return std::nullopt;
}

// A project may be packed and added to another under its name, so the
// name follows the rule adding a package checks; `hint` follows that message.
Result<void> check_name(std::string_view name, std::string_view hint) {
    if (auto reason = invalid_name_reason(name)) {
        // The name itself is not repeated: it may hold a line break.
        return err("Invalid package name: " + *reason);
    }
    if (auto plain = bundler::check_plain_package_name(name); !plain) return err(plain.error() + std::string(hint));
    return Ok{};
}

// The last component of the folder's canonical path, lower-cased, blanks and
// "-" turned into "_"; "my_project" when there is no usable component.
std::string derived_name(const fs::path& folder) {
    std::error_code ec;
    fs::path resolved = fs::canonical(folder, ec);
    if (ec) resolved = folder;
    const std::string last = platform::path_to_utf8(resolved.filename());
    if (last.empty() || !utf8::is_valid(last)) return "my_project";
    std::string name = runtime::str_to_lower(last);
    for (char& c : name) {
        if (c == ' ' || c == '-') c = '_';
    }
    return name;
}

std::string manifest_text(std::string_view name, bool library) {
    OrlithManifest manifest;
    manifest.package.name = std::string(name);
    manifest.package.version = "0.1.0";
    manifest.package.entrypoint = library ? "src/lib.ol" : "src/main.ol";
    manifest.package.description =
        (library ? "A reusable Orlith library module: " : "Orlith application: ") + std::string(name);
    manifest.package.license = "MIT";
    return manifest.to_toml_string();
}

bool path_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

Result<void> create_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return err(ec.message());
    return Ok{};
}

}  // namespace

Result<std::string> init_project(const fs::path& folder, bool library, std::optional<std::string> name) {
    const std::string folder_text = platform::path_to_utf8(folder);
    // The empty folder text stands for the working folder.
    const fs::path where = folder.empty() ? fs::path(".") : folder;

    if (name) {
        if (auto valid = check_name(*name, ""); !valid) return err(valid.error());
    }
    if (!path_exists(where)) {
        if (auto created = create_folder(where); !created) {
            return err("Could not create directory '" + folder_text + "': " + created.error());
        }
    }
    const fs::path manifest_path = where / "orlith.toml";
    if (path_exists(manifest_path)) {
        return err("Cannot initialize project: 'orlith.toml' already exists in '" + folder_text + "'");
    }
    const std::string package_name = name ? *name : derived_name(folder);
    if (auto valid = check_name(package_name, name ? "" : "; choose one with --name NAME"); !valid) {
        return err(valid.error());
    }

    // Every file is made new, so that nothing already there (a link left at
    // one of these names included) is replaced.
    if (auto written = platform::write_new_file(manifest_path, manifest_text(package_name, library)); !written) {
        return err("Could not write 'orlith.toml': " + written.error());
    }
    if (auto created = create_folder(where / "src"); !created) {
        return err("Could not create 'src' directory: " + created.error());
    }
    const std::string entrypoint = library ? "src/lib.ol" : "src/main.ol";
    const fs::path entry_path = where / entrypoint;
    // An entry file that is already there is the user's code: keep it. Any
    // other thing in its place leaves the project without an entry file.
    std::error_code ec;
    if (!fs::is_regular_file(entry_path, ec)) {
        const std::string entry_text = platform::path_to_utf8(entry_path);
        if (path_exists(entry_path)) {
            return err("Could not write entrypoint file '" + entry_text + "': it exists and is not a regular file");
        }
        const std::string_view entry_template = library ? init_templates::kLibrary : init_templates::kApplication;
        if (auto written = platform::write_new_file(entry_path, fill_template(entry_template, package_name));
            !written) {
            return err("Could not write entrypoint file '" + entry_text + "': " + written.error());
        }
    }
    const fs::path gitignore = where / ".gitignore";
    if (!path_exists(gitignore)) {
        (void)platform::write_new_file(gitignore, init_templates::kGitignore);
    }
    return "Initialized " + std::string(library ? "library" : "binary") + " Orlith package '" + package_name +
           "' in '" + folder_text + "'";
}

std::uint8_t run_init(std::span<const std::string> arguments) {
    std::string folder = ".";
    bool library = false;
    std::optional<std::string> name;
    const SplitArguments split = split_at_double_dash(arguments);
    const std::span<const std::string> options = split.options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& arg = options[i];
        if (arg == "--lib") {
            library = true;
        } else if (arg == "--bin") {
            library = false;
        } else if (arg == "--name") {
            if (i + 1 >= options.size()) {
                write_err_line("Error: --name requires a package name");
                return 1;
            }
            name = options[++i];
        } else if (arg == "-h" || arg == "--help") {
            for (std::string_view line : init_templates::kUsageLines) write_out_line(line);
            return 0;
        } else if (!arg.empty() && arg.front() == '-') {
            write_err_line("Error: Unknown flag '" + arg + "' for 'init'");
            return 1;
        } else {
            folder = arg;
        }
    }
    if (!split.operands.empty()) folder = split.operands.back();
    Result<std::string> message = init_project(platform::path_from_utf8(folder), library, std::move(name));
    if (!message) {
        write_err_line("Init error: " + message.error());
        return 1;
    }
    write_out_line(message.value());
    return 0;
}

}  // namespace orlith::cli
