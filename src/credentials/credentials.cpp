/*
 * Resolves the tool home, the registry address and the access token from the environment and from
 * a small hand-parsed file under the home. Environment variables come first. load_auth_token reads
 * the file line by line, recognising only "[section]" headers and "token = value" lines.
 * save_auth_token writes a file of exactly that shape and refuses input that would not read back
 * the same. No state is kept between calls.
 */
#include "credentials/credentials.h"

#include <system_error>

#include "platform/atomic_write.h"
#include "platform/env.h"
#include "platform/fs.h"
#include "platform/private_dir.h"
#include "platform/utf8.h"

namespace orlith::credentials {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileName = "credentials.toml";

// A variable counts as set only when its value is valid Unicode text.
std::optional<std::string> text_env(std::string_view name) {
    auto value = platform::get_env(name);
    // An unset variable gives nothing. A set one that is not valid UTF-8 also gives nothing, so
    // callers fall through to their next source.
    if (value && !utf8::is_valid(*value)) return std::nullopt;
    return value;
}

// Removes every leading and trailing copy of `quote`, not just one pair: ""ab" becomes ab.
std::string_view strip_all(std::string_view text, char quote) {
    while (!text.empty() && text.front() == quote) text.remove_prefix(1);
    while (!text.empty() && text.back() == quote) text.remove_suffix(1);
    return text;
}

bool has_control_character(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects C0 controls and DEL. A newline in a token or address would split the saved line
        // and change what load_auth_token reads back.
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool is_quote(char c) { return c == '"' || c == '\''; }

}  // namespace

fs::path get_orlith_home_dir() {
    if (auto home = text_env("ORLITH_HOME")) return platform::path_from_utf8(*home);
    for (std::string_view user : {"USERPROFILE", "HOME"}) {
        // USERPROFILE is tried before HOME, and unlike ORLITH_HOME these are taken without the
        // UTF-8 check.
        if (auto folder = platform::get_env(user)) return platform::path_from_utf8(*folder) / ".orlith";
    }
    return fs::path(".orlith");
}

fs::path get_credentials_path() { return get_orlith_home_dir() / kFileName; }

std::string get_active_registry_url() {
    // An empty value is returned as it is, not replaced by the default.
    if (auto url = text_env("ORLITH_REGISTRY_URL")) return *url;
    return std::string(kDefaultRegistryUrl);
}

std::optional<std::string> load_auth_token(std::optional<std::string_view> registry) {
    if (auto token = text_env("ORLITH_TOKEN")) {
        const std::string_view stripped = utf8::trim(*token);
        // A value of blanks only falls through to the file.
        if (!stripped.empty()) return std::string(stripped);
    }
    const fs::path path = get_credentials_path();
    std::error_code ec;
    // A missing path, a directory or a failed status check all give nothing, without an error.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto text = platform::read_file(path);
    if (!text || !utf8::is_valid(*text)) return std::nullopt;

    const std::string_view wanted = registry ? *registry : kDefaultRegistryUrl;
    std::string_view section;
    std::optional<std::string> fallback;
    const std::string_view all = *text;
    // The bound is `<=` so a last line without a newline is still read. After the final newline,
    // start passes size() and the loop ends.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = utf8::trim(all.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // A "[name]" line switches the section. Token lines before any header belong to the empty
        // section.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = utf8::trim(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (utf8::trim(line.substr(0, eq)) != "token") continue;
        // Double quotes are stripped before single ones, so `token = "abc"` gives abc, while
        // `'"x"'` keeps its inner double quotes.
        const std::string_view value = strip_all(strip_all(utf8::trim(line.substr(eq + 1)), '"'), '\'');
        // The first token under the wanted address or "registry" is returned at once. Otherwise
        // the first token seen anywhere becomes the fallback.
        if (section == wanted || section == "registry") return std::string(value);
        if (!fallback) fallback = std::string(value);
    }
    return fallback;
}

Result<void> save_auth_token(std::string_view token, std::optional<std::string_view> registry) {
    const std::string_view stripped = utf8::trim(token);
    const std::string_view address = registry ? *registry : kDefaultRegistryUrl;
    if (has_control_character(stripped)) return err("Token contains a control character");
    // load_auth_token strips every surrounding quote, so a token beginning or ending with one
    // would not read back unchanged.
    if (!stripped.empty() && (is_quote(stripped.front()) || is_quote(stripped.back()))) {
        return err("Token must not start or end with a quote character");
    }
    // The address becomes a section header, which is trimmed on reading, so surrounding blanks
    // would not survive.
    if (has_control_character(address) || utf8::trim(address) != address) {
        return err("Registry address cannot be stored: '" + utf8::sanitize(address) + "'");
    }

    const fs::path home = get_orlith_home_dir();
    std::error_code ec;
    // A failed existence check is treated as a missing home, so creation is tried and its error
    // reported.
    if (!fs::exists(home, ec) || ec) {
        const auto made = platform::create_private_directories(home);
        if (!made) {
            return err("Could not create config directory '" + platform::path_to_utf8(home) + "': " + made.error());
        }
    }
    std::string text = "# Orlith Registry Credentials\n\n[";
    text.append(address).append("]\ntoken = \"").append(stripped).append("\"\n");
    const fs::path path = home / kFileName;
    // The whole file is replaced, dropping the sections of any other registry.
    const auto written = platform::write_file_atomic(path, text, /*owner_only=*/true);
    if (!written) return err("Could not write credentials to '" + platform::path_to_utf8(path) + "': " + written.error());
    return Ok{};
}

Result<void> clear_auth_token() {
    const fs::path path = get_credentials_path();
    std::error_code ec;
    // A missing path, or one that is not a regular file, counts as already cleared.
    if (!fs::is_regular_file(path, ec)) return Ok{};
    fs::remove(path, ec);
    if (ec) return err("Could not remove credentials file: " + ec.message());
    return Ok{};
}

}  // namespace orlith::credentials
