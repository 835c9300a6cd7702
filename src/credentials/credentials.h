// Per-user state: the tool home folder, the registry address the registry
// commands use, and the access token stored in "credentials.toml" there.
// Every call reads the environment and the file afresh.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::credentials {

// The central registry: scheme and host only, no path, no trailing "/".
inline constexpr std::string_view kDefaultRegistryUrl = "https://registry.parcelry.org";

// ORLITH_HOME as it is; else USERPROFILE or HOME joined with ".orlith"; else
// the relative ".orlith". Never fails and creates nothing.
std::filesystem::path get_orlith_home_dir();
// The tool home joined with "credentials.toml".
std::filesystem::path get_credentials_path();

// ORLITH_REGISTRY_URL exactly as set (even empty), else the default address.
std::string get_active_registry_url();

// ORLITH_TOKEN when it holds more than blanks; else the token stored for
// `registry` (default: the default address) or under a section named
// "registry", else the first token of any other section. Nothing when there
// is none or the file cannot be read.
std::optional<std::string> load_auth_token(std::optional<std::string_view> registry = std::nullopt);

// Stores the token (stripped of surrounding blanks) for `registry` (default:
// the default address), replacing the whole file and so every token stored
// before. The tool home is created open to its owner alone, the file is
// readable by its owner alone. A token or address that would not read back
// the same is refused; no message shows the token.
Result<void> save_auth_token(std::string_view token, std::optional<std::string_view> registry = std::nullopt);

// Deletes the credentials file; succeeds when there is none.
Result<void> clear_auth_token();

}  // namespace orlith::credentials
