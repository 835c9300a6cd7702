#include "bundler/package_name.h"

#include <cstdio>

#include "common/file_name.h"
#include "platform/host.h"
#include "platform/utf8.h"

namespace orlith::bundler {

std::string escape_controls(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = utf8::decode(text, pos);
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(cp));
            out += buffer;
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

namespace {

Result<void> check(std::string_view text, std::string_view what) {
    if (is_valid_file_name(text, platform::reserves_device_names())) return Ok{};
    return err("Invalid package " + std::string(what) + " '" + escape_controls(text) + "'");
}

}  // namespace

Result<void> check_package_name(std::string_view name) { return check(name, "name"); }

Result<void> check_package_version(std::string_view version) { return check(version, "version"); }

}  // namespace orlith::bundler
