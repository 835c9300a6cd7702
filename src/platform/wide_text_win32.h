// UTF-8 <-> UTF-16 conversion for the Win32 twins of the platform layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::platform {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring widen(std::string_view utf8);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);

// UTF-16 to UTF-8, or nullopt when the text holds an unpaired surrogate.
std::optional<std::string> narrow_strict(std::wstring_view utf16);

// The system's text for an error code (GetLastError, WSAGetLastError), in
// UTF-8 without the closing full stop and line break.
std::string system_error_text(unsigned long code);

}  // namespace orlith::platform
