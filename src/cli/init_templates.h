// What `init` writes into a new project besides the manifest. "{}" in an
// entry template stands for the package name.
#pragma once

#include <string_view>

namespace orlith::cli::init_templates {

inline constexpr std::string_view kApplication =
    "# Orlith Application: {}\n"
    "\n"
    "fn main() -> Int:\n"
    "    print(\"Hello from Orlith!\")\n"
    "    return 0\n";

inline constexpr std::string_view kLibrary =
    "# Orlith Library Module: {}\n"
    "\n"
    "fn add(a: Int, b: Int) -> Int:\n"
    "    return a + b\n";

inline constexpr std::string_view kGitignore = "target/\norlith_modules/\n*.olbc\n";

inline constexpr std::string_view kUsageLines[] = {
    "Usage: orlith init [dir] [flags]",
    "",
    "Flags:",
    "  --lib             Create a reusable library module (src/lib.ol)",
    "  --bin             Create an executable application (src/main.ol) [default]",
    "  --name <name>     Specify package name (defaults to folder name)",
};

}  // namespace orlith::cli::init_templates
