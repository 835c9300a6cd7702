// The Android NDK project around a program's C source: a native-activity
// manifest, the app name as a string resource, ndk-build and CMake files and
// two build scripts that call the NDK's ndk-build through ANDROID_NDK_HOME.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace orlith::packaging::android {

// The maker's reverse-domain prefix of derived package identifiers.
inline constexpr const char* kPackagePrefix = "org.orlith";

struct AndroidPackageOptions {
    std::string app_name = "OrlithApp";
    std::string package_id = std::string(kPackagePrefix) + ".orlithapp";
    std::string version_name = "1.0.0";
    std::uint32_t version_code = 1;
    std::uint32_t min_sdk_version = 21;
    std::uint32_t target_sdk_version = 34;
};

// The files the project holds, relative to its folder, "jni/main.c" first.
std::vector<std::filesystem::path> scaffold_files();

// Writes the project into `bundle` (created when missing), copying `c_source`
// to jni/main.c unless it is that file. Returns the bundle folder.
Result<std::filesystem::path> generate_android_scaffold(const std::filesystem::path& c_source,
                                                        const std::filesystem::path& bundle,
                                                        const AndroidPackageOptions& options);

}  // namespace orlith::packaging::android
