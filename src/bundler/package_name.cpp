#include "bundler/package_name.h"

#include "common/file_name.h"
#include "platform/host.h"
#include "platform/utf8.h"

namespace orlith::bundler {

namespace {

Result<void> check(std::string_view text, std::string_view what) {
    if (is_valid_file_name(text, platform::reserves_device_names())) return Ok{};
    return err("Invalid package " + std::string(what) + " '" + escape_controls(text) + "'");
}

}  // namespace

Result<void> check_package_name(std::string_view name) { return check(name, "name"); }

Result<void> check_package_version(std::string_view version) { return check(version, "version"); }

}  // namespace orlith::bundler
