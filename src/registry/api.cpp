/*
 * Client for the registry's package API: it builds endpoint addresses, uploads archives, fetches
 * and filters package lists, saves downloaded archives, and parses package JSON. Publishing picks
 * its upload route from the transport chosen for the base address. The curl route feeds the token
 * on standard input. The built-in route writes an HTTP/1.1 POST by hand over a socket. Reads go
 * through fetch_url_text or fetch_url_bytes from the transport layer. The JSON parsers build
 * RegistryPackage values and reject any whose name or version is empty.
 */
#include "registry/api.h"

#include <system_error>

#include "json/json_value.h"
#include "net/url_coding.h"
#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "registry/transport.h"
#include "runtime/text.h"

namespace orlith::registry {

namespace {

constexpr std::string_view kPackagesPath = "/api/v1/packages/";

std::string stripped(std::string_view text) { return std::string(utf8::trim(text)); }

// The header lines of an upload after the Authorization header.
std::vector<std::pair<std::string, std::string>> upload_headers(const PackageConfig& package,
                                                                 std::string_view checksum) {
    // Both upload routes send these headers in this order, after the Authorization line.
    return {{"X-Package-Name", package.name},
            {"X-Package-Version", package.version},
            {"X-Package-Checksum", std::string(checksum)},
            {"Content-Type", "application/octet-stream"}};
}

bool has_control_character(std::string_view text) {
    for (char c : text) {
        // Only bytes below 0x20 and DEL count, so UTF-8 bytes from 0x80 upward pass.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

Result<std::string> publish_with_curl(const std::string& endpoint, const std::string& token,
                                      const std::filesystem::path& archive, const PackageConfig& package,
                                      std::string_view checksum, const std::string& base) {
    // -s hides the progress meter and -S still lets curl's errors reach standard error, where the
    // failure branch below reads them.
    std::vector<std::string> args = {"-s", "-S", "-X", "POST"};
    // The token travels on standard input ("-H @-" reads header lines from
    // there), so no process listing or log shows it.
    args.insert(args.end(), {"-H", "@-"});
    for (const auto& [name, value] : upload_headers(package, checksum)) {
        args.insert(args.end(), {"-H", name + ": " + value});
    }
    args.insert(args.end(), {"--data-binary", "@" + platform::path_to_utf8(archive)});
    // Bounded as downloads are: a registry that never answers, or answers
    // without end, does not hold the command or its memory forever.
    args.insert(args.end(), {"--max-filesize", std::to_string(kMaxResponseBytes), "--max-time",
                             std::to_string(kRequestDeadline.count())});
    // The status code follows the body on its own last line.
    args.insert(args.end(), {"-w", "\n%{http_code}", "--", endpoint});
    // The header text becomes curl's standard input, and captured output stops at
    // kMaxResponseBytes.
    auto run = run_curl(args, "Authorization: Bearer " + token + "\n", kMaxResponseBytes);
    if (!run) return err("Failed to execute curl for publish: " + run.error() + ". Is curl installed?");
    // curl's own codes for "maximum file size exceeded" and "timed out".
    if (run->output_overflow || run->exit_code == 63) {
        return err("Publish failed: " + too_large_reason(kMaxResponseBytes));
    }
    if (run->exit_code == 28) return err("Publish failed: " + too_slow_reason(kRequestDeadline));
    std::string out = run->out;
    int status = 0;
    // Example: out "ok\n201" has its last newline at index 2, so code is "201", out becomes "ok"
    // and status is 201. A code that is not three digits leaves status 0, which is not treated as
    // an HTTP failure.
    const std::size_t line = out.rfind('\n');
    if (line != std::string::npos) {
        const std::string code = out.substr(line + 1);
        out.resize(line);
        if (code.size() == 3 && code.find_first_not_of("0123456789") == std::string::npos) status = std::stoi(code);
    }
    std::string body = stripped(utf8::sanitize(out));
    // A failed run prefers curl's own standard error, keeping its lines, and falls back to the
    // body only when that is blank.
    if (run->exit_code != 0) {
        const std::string text = stripped(utf8::sanitize(run->err));
        return err("Publish failed: " +
                   (text.empty() ? utf8::escape_controls(body) : utf8::escape_controls_keep_lines(text)));
    }
    if (status >= 400) {
        return err("Publish failed: " +
                   (body.empty() ? "HTTP status " + std::to_string(status) : utf8::escape_controls(body)));
    }
    // A registry that answers with an empty body still yields a readable success message naming
    // the base address.
    if (body.empty()) return "Published '" + package.name + "' v" + package.version + " to " + base;
    return body;
}

Result<std::string> publish_built_in(const std::string& endpoint, const std::string& token,
                                     std::string_view bytes, const PackageConfig& package,
                                     std::string_view checksum) {
    const net::HttpTarget target = parse_address(endpoint);
    std::string head = "POST " + target.path + " HTTP/1.1\r\nHost: " + target.host +
                       "\r\nUser-Agent: Orlith/0.1\r\nContent-Length: " + std::to_string(bytes.size()) +
                       "\r\nConnection: close\r\n";
    // Only the address parts and the upload header values are checked here. The token reaches this
    // function only through publish_package, which has already rejected control characters in it.
    bool safe = net::is_header_safe(target.path) && net::is_header_safe(target.host);
    head += "Authorization: Bearer " + token + "\r\n";
    for (const auto& [name, value] : upload_headers(package, checksum)) {
        safe = safe && net::is_header_safe(value);
        head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    // The check comes after the whole head is built but before connecting, so nothing goes out
    // when any value is unsafe.
    if (!safe) return err("Failed to write header: a header value holds a line break");
    auto socket = connect(target);
    if (!socket) return err(std::move(socket).error());
    (void)socket->set_read_timeout(std::chrono::milliseconds(10000));
    if (auto sent = socket->send_all(head); !sent) return err("Failed to write header: " + sent.error());
    if (auto sent = socket->send_all(bytes); !sent) return err("Failed to write body: " + sent.error());
    auto raw = read_until_close(*socket);
    if (!raw) return err("Failed to read response: " + raw.error());
    auto body = check_http_response(*raw);
    if (!body) return err(std::move(body).error());
    // check_http_response has already turned a status of 400 or more into an error, so only a
    // success body reaches this line.
    return stripped(utf8::sanitize(*body));
}

std::string lower(std::string_view text) { return runtime::str_to_lower(text); }

bool starts_with_html(std::string_view body) {
    // Only the first 64 bytes are examined, lower-cased, so "<!DOCTYPE html>" and "<HTML>" both
    // match.
    const std::string head = lower(utf8::sanitize(body.substr(0, 64)));
    return head.starts_with("<!doctype") || head.starts_with("<html");
}

std::string string_member(const JsonValue& object, std::string_view key) {
    const JsonValue* value = object.get(key);
    // A missing or non-string member gives an empty string, which the required-field check on name
    // and version then catches.
    if (value == nullptr || !value->is_string()) return {};
    return *value->as_string();
}

}  // namespace

std::string RegistryPackage::to_json() const {
    return json::obj({{"name", json::str_val(name)},
                      {"version", json::str_val(version)},
                      {"description", json::str_val(description)},
                      {"license", json::str_val(license)},
                      {"checksum", json::str_val(checksum)},
                      {"download_url", json::str_val(download_url)}})
        .to_json_string();
}

std::string base_address(std::string_view registry) {
    while (registry.ends_with('/')) registry.remove_suffix(1);
    return std::string(registry);
}

std::string publish_endpoint(std::string_view registry) { return base_address(registry) + "/api/v1/packages/publish"; }

std::string search_endpoint(std::string_view registry, std::string_view query) {
    return base_address(registry) + std::string(kPackagesPath) + "search?q=" + net::url_encode(query);
}

std::string info_endpoint(std::string_view registry, std::string_view name) {
    return base_address(registry) + std::string(kPackagesPath) + net::url_encode(name);
}

std::string download_endpoint(std::string_view registry, std::string_view name,
                              std::optional<std::string_view> version) {
    std::string url = base_address(registry) + std::string(kPackagesPath) + net::url_encode(name);
    // Without a version the path ends in "{name}/latest/download"; with one it ends in
    // "{name}/{version}/download".
    url += version ? "/" + net::url_encode(*version) + "/download" : "/latest/download";
    return url;
}

Result<std::string> publish_package(std::string_view registry, std::string_view token,
                                    const std::filesystem::path& archive, const PackageConfig& package,
                                    std::string_view checksum) {
    std::error_code ec;
    // The error_code overload does not throw. A missing path and a directory both give "not
    // found".
    if (!std::filesystem::is_regular_file(archive, ec)) {
        return err("Archive file '" + platform::path_to_utf8(archive) + "' not found");
    }
    // The archive is read in full up front even on the curl route, which uploads from the path. An
    // unreadable file therefore fails before any network step.
    auto bytes = platform::read_file(archive);
    if (!bytes) return err("Could not read archive file: " + bytes.error());
    // The token is trimmed first, so a trailing newline is dropped rather than rejected as a
    // control character.
    const std::string key = stripped(token);
    // A line break in the token would start a header of its own.
    if (has_control_character(key)) return err("Token contains a control character");
    const std::string base = base_address(registry);
    const std::string endpoint = publish_endpoint(registry);
    if (choose_transport(base) == Transport::curl) {
        return publish_with_curl(endpoint, key, archive, package, checksum, base);
    }
    return publish_built_in(endpoint, key, *bytes, package, checksum);
}

Result<std::vector<RegistryPackage>> search_packages(std::string_view registry, std::string_view query) {
    auto text = fetch_url_text(search_endpoint(registry, query));
    if (!text) return err(std::move(text).error());
    auto packages = parse_package_list_json(*text);
    // A parse failure is passed up unchanged.
    if (!packages) return packages;
    // The filter runs on the client and ignores case: a query of " Json " becomes "json" and keeps
    // a package named "JsonKit".
    const std::string q = lower(utf8::trim(query));
    if (q.empty()) return packages;
    std::vector<RegistryPackage> kept;
    for (RegistryPackage& package : *packages) {
        if (lower(package.name).find(q) != std::string::npos ||
            lower(package.description).find(q) != std::string::npos) {
            kept.push_back(std::move(package));
        }
    }
    return kept;
}

Result<RegistryPackage> get_package_info(std::string_view registry, std::string_view name) {
    auto text = fetch_url_text(info_endpoint(registry, name));
    if (!text) return err(std::move(text).error());
    return parse_single_package_json(*text);
}

Result<std::string> download_package(std::string_view registry, std::string_view name,
                                     std::optional<std::string_view> version,
                                     const std::filesystem::path& destination) {
    const std::string endpoint = download_endpoint(registry, name, version);
    auto body = fetch_url_bytes(endpoint);
    if (!body) return err(std::move(body).error());
    // An empty body is rejected before anything is written, so an existing file at the destination
    // is not replaced by nothing.
    if (body->empty()) return err("Empty response received from '" + endpoint + "'");
    if (starts_with_html(*body)) {
        return err("Package '" + std::string(name) + "' not found at '" + endpoint +
                   "' (received HTML page instead of archive)");
    }
    std::error_code ec;
    // A failure to create the directories is ignored here; write_file_atomic then reports it when
    // the write fails.
    if (destination.has_parent_path()) std::filesystem::create_directories(destination.parent_path(), ec);
    const std::string where = platform::path_to_utf8(destination);
    if (auto written = platform::write_file_atomic(destination, *body); !written) {
        return err("Could not save package archive to '" + where + "': " + written.error());
    }
    return "Downloaded '" + std::string(name) + "' to '" + where + "'";
}

Result<std::vector<RegistryPackage>> parse_package_list_json(std::string_view text) {
    std::vector<RegistryPackage> packages;
    // A blank text is an empty list, not an error.
    if (utf8::trim(text).empty()) return packages;
    auto value = JsonValue::parse(utf8::trim(text));
    if (!value) {
        return err("Invalid package list JSON: '" + utf8::escape_controls(text) + "' (error: " + value.error() + ")");
    }
    const JsonValue::Array* items = value->as_array();
    // Any JSON value other than an array also yields an empty list.
    if (items == nullptr) return packages;
    for (const JsonValue& item : *items) {
        // Each element is written back to text and parsed by the single-package parser; elements
        // it rejects are dropped without an error.
        if (auto package = parse_single_package_json(item.to_json_string())) packages.push_back(std::move(*package));
    }
    return packages;
}

Result<RegistryPackage> parse_single_package_json(std::string_view text) {
    const std::string_view trimmed = utf8::trim(text);
    // A leading "<" is taken as an HTML page, and no JSON parse is attempted.
    if (trimmed.starts_with("<")) {
        return err("Received HTML response instead of JSON: '" + utf8::escape_controls(trimmed) + "'");
    }
    auto value = JsonValue::parse(trimmed);
    if (!value) {
        return err("Invalid package JSON object: '" + utf8::escape_controls(text) + "' (error: " + value.error() + ")");
    }
    const JsonValue::Object* object = value->as_object();
    RegistryPackage package;
    // A value that is not an object, or an empty object, leaves name and version empty, which
    // gives the error below.
    if (object != nullptr && !object->empty()) {
        package.name = string_member(*value, "name");
        package.version = string_member(*value, "version");
    }
    if (package.name.empty() || package.version.empty()) {
        return err("Invalid package metadata or missing required fields in JSON: '" +
                   utf8::escape_controls(text) + "'");
    }
    package.description = string_member(*value, "description");
    package.license = string_member(*value, "license");
    package.checksum = string_member(*value, "checksum");
    package.download_url = string_member(*value, "download_url");
    // An "authors" array wins and its non-string entries are skipped; a single "author" string is
    // read only when no such array exists.
    const JsonValue* authors = value->get("authors");
    if (authors != nullptr && authors->is_array()) {
        for (const JsonValue& author : *authors->as_array()) {
            if (author.is_string()) package.authors.push_back(*author.as_string());
        }
    } else if (const JsonValue* author = value->get("author"); author != nullptr && author->is_string()) {
        package.authors.push_back(*author->as_string());
    }
    return package;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // decode returns the code point at pos and moves pos past it.
        const char32_t cp = utf8::decode(text, pos);
        // C0 controls other than line feed and tab, DEL and the C1 range 0x80 to 0x9F are
        // replaced. For example ESC (0x1B) becomes U+FFFD, so a terminal escape sequence cannot
        // reach the screen.
        const bool control = (cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp <= 0x9F);
        utf8::append(out, control ? utf8::kReplacement : cp);
    }
    return out;
}

}  // namespace orlith::registry
