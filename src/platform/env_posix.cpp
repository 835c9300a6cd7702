/*
 * Reads and changes the environment through the C library's calls, each made while the shared
 * environment lock is held; text reads repair invalid UTF-8 only when the value needs it.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/env.h"
#include "platform/utf8.h"

namespace orlith::platform {

std::optional<std::string> get_env(std::string_view name) {
    if (!is_valid_env_name(name)) return std::nullopt;
    const std::string key(name);
    auto lock = lock_environment();
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) return std::nullopt;
    // The value is copied before the lock is released, since a later setenv may change the string
    // that getenv pointed to.
    return std::string(value);
}

std::optional<std::string> get_env_text(std::string_view name) {
    std::optional<std::string> value = get_env(name);
    // A valid value is returned as it is, without a second copy.
    if (value && !utf8::is_valid(*value)) *value = utf8::sanitize(*value);
    return value;
}

Result<void> set_env(std::string_view name, std::string_view value) {
    if (!is_valid_env_name(name)) return err("invalid environment variable name");
    if (value.find('\0') != std::string_view::npos) return err("environment variable value contains a NUL character");
    const std::string key(name);
    const std::string text(value);
    auto lock = lock_environment();
    // The final 1 replaces a value that is already set.
    if (::setenv(key.c_str(), text.c_str(), 1) != 0) return err(std::string(std::strerror(errno)));
    return Ok{};
}

Result<void> unset_env(std::string_view name) {
    if (!is_valid_env_name(name)) return err("invalid environment variable name");
    const std::string key(name);
    auto lock = lock_environment();
    if (::unsetenv(key.c_str()) != 0) return err(std::string(std::strerror(errno)));
    return Ok{};
}

}  // namespace orlith::platform
