// Platform bundles: a folder with the program's C source and either a ready
// executable (Windows, Linux) or a project outside tools turn into an app
// (Android, web).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/result.h"
#include "packaging/target_platform.h"

namespace orlith::packaging {

struct PackageOptions {
    std::optional<std::string> app_name;      // else the manifest's package name, else the file stem
    std::optional<std::string> package_id;    // Android only; derived from the stem when absent
    std::optional<std::filesystem::path> output_dir;  // else "{stem}_{target}_bundle" beside the input
    TargetPlatform target = TargetPlatform::Android;
};

// Builds the bundle for the entry file `input`. Returns the copied
// executable (Windows, Linux) or the bundle folder (Android, web).
Result<std::filesystem::path> package_project(const std::filesystem::path& input, const PackageOptions& options);

// The application name as a file name: path separators, the characters
// Windows refuses and control characters become "_"; an empty name, "." and
// ".." are refused.
Result<std::string> bundle_file_name(std::string_view app_name);

}  // namespace orlith::packaging
