// The web project around a program's C source: a page with a canvas that
// loads "main.js", and two scripts that build it with Emscripten's emcc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace orlith::packaging::web {

struct WebPackageOptions {
    std::string title = "Orlith Web Application";
    std::uint32_t width = 800;
    std::uint32_t height = 600;
};

// The files the project holds, relative to its folder, "main.c" first.
std::vector<std::filesystem::path> scaffold_files();

// Writes the project into `bundle` (created when missing), copying `c_source`
// to main.c unless it is that file. Returns the bundle folder.
Result<std::filesystem::path> generate_web_scaffold(const std::filesystem::path& c_source,
                                                    const std::filesystem::path& bundle,
                                                    const WebPackageOptions& options);

}  // namespace orlith::packaging::web
