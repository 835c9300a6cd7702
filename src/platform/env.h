// The process environment. POSIX setenv racing getenv (or a child being
// started, which reads the whole environment) can crash, so every read and
// write of the environment goes through these functions, which share one
// process-wide lock. Code that needs an environment variable calls get_env,
// never std::getenv.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::platform {

// Held while the environment is read or changed, and while a child process
// is started (it copies the environment).
std::unique_lock<std::mutex> lock_environment();

// A name the environment can hold: not empty, without "=" or NUL.
bool is_valid_env_name(std::string_view name);

// The variable's value, or nullopt when it is not set, when the name is
// empty or contains "=" or a NUL character, or (Windows) when the value
// cannot be converted to UTF-8. On POSIX the value's bytes are returned as
// they are, valid UTF-8 or not.
std::optional<std::string> get_env(std::string_view name);

// As get_env, for a value read as a program's text: what is not Unicode
// reads as U+FFFD instead (POSIX: each byte that is not part of valid
// UTF-8; Windows: each half of a surrogate pair alone).
std::optional<std::string> get_env_text(std::string_view name);

// Sets the variable for this process and the children it starts later.
// Fails for an empty name, a name with "=" or NUL, or a value with NUL.
Result<void> set_env(std::string_view name, std::string_view value);

// Removes the variable; removing one that is not set succeeds.
Result<void> unset_env(std::string_view name);

}  // namespace orlith::platform
