/*
 * Checks package names and versions before they become file or folder names. Both go through one
 * file-name check whose message names the kind of text. A plain name must also pass a stricter
 * ASCII-only rule, which adds that rule to its message.
 */
#include "bundler/package_name.h"

#include "common/file_name.h"
#include "platform/host.h"
#include "platform/utf8.h"

namespace orlith::bundler {

namespace {

Result<void> check(std::string_view text, std::string_view what) {
    // Whether reserved device names count as invalid is decided by the host platform, so the same
    // text can pass on one host and fail on another.
    if (is_valid_file_name(text, platform::reserves_device_names())) return Ok{};
    return err("Invalid package " + std::string(what) + " '" + escape_controls(text) + "'");
}

}  // namespace

Result<void> check_package_name(std::string_view name) { return check(name, "name"); }

Result<void> check_package_version(std::string_view version) { return check(version, "version"); }

bool is_plain_package_name(std::string_view name) {
    // An empty name is never plain, even though the loop below would accept it.
    if (name.empty()) return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain) return false;
    }
    return true;
}

Result<void> check_plain_package_name(std::string_view name) {
    // The file-name check runs first, so a name that fails both reports the file-name failure
    // without the rule appended.
    if (auto valid = check_package_name(name); !valid) return valid;
    if (is_plain_package_name(name)) return Ok{};
    return err("Invalid package name '" + escape_controls(name) + "': a package name " + std::string(kPlainNameRule));
}

}  // namespace orlith::bundler
