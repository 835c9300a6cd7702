// Project dependencies: classifying a dependency argument, Git checkouts, and
// adding, installing and removing dependencies of a project folder (its
// "orlith.toml", "orlith.lock" and "orlith_modules"). Nothing here prints;
// every operation returns its result or one error message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::package_manager {

// The Git hosting service that "owner/repo" shorthands point to.
inline constexpr std::string_view kGitHost = "github.com";

// What a dependency argument that is not a registry package denotes.
struct NormalizedDependency {
    std::string name;    // derived name, "-" already turned into "_"
    std::string source;  // URL or path
    bool is_path = false;
};

// True for a bare package name (optionally "name@requirement"): not a URL,
// no archive or ".git" ending, no separator, no existing file-system entry,
// and `force_path` off.
bool is_registry_spec(std::string_view dependency, bool force_path);

// Local path or Git source of a dependency argument, with its derived name. Never fails.
NormalizedDependency normalize_dependency_spec(std::string_view dependency, bool force_path);

// A derived name as a dependency key: every "-" becomes "_".
std::string key_from_name(std::string_view name);

// Leaves the repository at `url` in `dest` at the commit, else the tag,
// else the branch (an existing checkout is fetched, not cloned again) and
// returns the commit hash of what is checked out. A revision that cannot be
// checked out is an error carrying git's message.
Result<std::string> clone_or_fetch_git_repo(std::string_view url, const std::filesystem::path& dest,
                                            const std::optional<std::string>& tag,
                                            const std::optional<std::string>& branch,
                                            const std::optional<std::string>& commit);

// Called once when a command has waited a second for another command
// working on the same project (adding, installing or removing) to finish.
using WaitNotice = std::function<void()>;

struct AddOptions {
    std::optional<std::string> tag;
    std::optional<std::string> branch;
    std::optional<std::string> alias;
    std::optional<std::string> version;   // requirement of a registry package named without "@"
    std::optional<std::string> registry;  // base address instead of the active one
    bool path = false;                    // the argument names a local folder
};

// Adding, installing and removing each hold the project's lock from their
// first read of its files to their last write: a second command on the
// same project waits for the first.

// Fetches one dependency (registry through the global cache, package
// archive, Git, or a local folder left in place) and records it in the
// manifest and lock file; returns the summary line.
Result<std::string> add_dependency(const std::filesystem::path& project, std::string_view dependency, AddOptions options,
                                   const WaitNotice& on_wait = {});

// Brings every dependency of the manifest into "orlith_modules" (Git ones
// at the commit the lock file pins) and rewrites the lock file; returns how
// many were handled.
Result<std::uint64_t> install_dependencies(const std::filesystem::path& project, const WaitNotice& on_wait = {});

// Drops the dependency from the manifest, "orlith_modules" and the lock file.
Result<std::string> remove_dependency(const std::filesystem::path& project, std::string_view name,
                                      const WaitNotice& on_wait = {});

}  // namespace orlith::package_manager
