#include <windows.h>

#include "platform/env.h"
#include "platform/utf8.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace {

// The variable's UTF-16 value, or nullopt when it is not set or the name
// cannot name one.
std::optional<std::wstring> wide_env(std::string_view name) {
    if (!is_valid_env_name(name)) return std::nullopt;
    const std::wstring key = widen(name);
    auto lock = lock_environment();
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (size == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::wstring>(L"");
    std::wstring value(size, L'\0');
    size = GetEnvironmentVariableW(key.c_str(), value.data(), size);
    value.resize(size);
    return value;
}

}  // namespace

std::optional<std::string> get_env(std::string_view name) {
    const std::optional<std::wstring> value = wide_env(name);
    if (!value) return std::nullopt;
    return narrow_strict(*value);
}

std::optional<std::string> get_env_text(std::string_view name) {
    const std::optional<std::wstring> value = wide_env(name);
    if (!value) return std::nullopt;
    return narrow(*value);
}

Result<void> set_env(std::string_view name, std::string_view value) {
    if (!is_valid_env_name(name)) return err("invalid environment variable name");
    if (value.find('\0') != std::string_view::npos) return err("environment variable value contains a NUL character");
    // The environment holds UTF-16 text: bytes that are not UTF-8 cannot be
    // stored as they are, and a value with replacement characters in their
    // place would be a different value.
    if (!utf8::is_valid(value)) return err("environment variable value is not valid UTF-8");
    const std::wstring key = widen(name);
    const std::wstring text = widen(value);
    auto lock = lock_environment();
    if (!SetEnvironmentVariableW(key.c_str(), text.c_str())) return err("cannot set environment variable");
    return Ok{};
}

Result<void> unset_env(std::string_view name) {
    if (!is_valid_env_name(name)) return err("invalid environment variable name");
    const std::wstring key = widen(name);
    auto lock = lock_environment();
    if (!SetEnvironmentVariableW(key.c_str(), nullptr) && GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
        return err("cannot remove environment variable");
    }
    return Ok{};
}

}  // namespace orlith::platform
