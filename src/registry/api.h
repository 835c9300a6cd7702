// The registry's HTTP API under a base address: publish an archive, search
// packages, read one package's metadata, download an archive. Answers are
// JSON package objects; every call blocks and returns its result or one
// error text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "manifest/manifest.h"

namespace orlith::registry {

// One package version as the registry describes it. `name` and `version`
// are never empty.
struct RegistryPackage {
    std::string name;
    std::string version;
    std::string description;
    std::vector<std::string> authors;
    std::string license;
    std::string checksum;  // as the registry gives it
    std::string download_url;

    // Compact JSON with name, version, description, license, checksum and
    // download_url, in that order (the authors are not written).
    std::string to_json() const;

    bool operator==(const RegistryPackage&) const = default;
};

// The registry address without its trailing "/"s.
std::string base_address(std::string_view registry);

// The endpoints; names, versions and the query are percent-encoded.
std::string publish_endpoint(std::string_view registry);
std::string search_endpoint(std::string_view registry, std::string_view query);
std::string info_endpoint(std::string_view registry, std::string_view name);
std::string download_endpoint(std::string_view registry, std::string_view name,
                              std::optional<std::string_view> version);

// Uploads the archive under the package's name and version. The token is
// sent as a header and never appears on a command line.
Result<std::string> publish_package(std::string_view registry, std::string_view token,
                                    const std::filesystem::path& archive, const PackageConfig& package,
                                    std::string_view checksum);

// The registry's answer to the query, kept where the lower-cased, stripped
// query occurs in the lower-cased name or description (all of it when the
// query is blank).
Result<std::vector<RegistryPackage>> search_packages(std::string_view registry, std::string_view query);

Result<RegistryPackage> get_package_info(std::string_view registry, std::string_view name);

// Writes the archive of `version` (newest without) to `destination`,
// replacing it as a whole; the message says where it went.
Result<std::string> download_package(std::string_view registry, std::string_view name,
                                     std::optional<std::string_view> version,
                                     const std::filesystem::path& destination);

// A JSON array of package objects; elements that are no package are left
// out; a blank text or any other JSON value gives an empty list.
Result<std::vector<RegistryPackage>> parse_package_list_json(std::string_view text);
Result<RegistryPackage> parse_single_package_json(std::string_view text);

// A registry text made safe for a terminal: control characters other than
// line feed and tab (and invalid UTF-8) become U+FFFD.
std::string printable(std::string_view text);

}  // namespace orlith::registry
