/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page functions, and turns system error
 * codes into UTF-8 message text. Each conversion calls the API twice: the first call, with a null
 * buffer, returns the output length, and the second fills a string of exactly that length.
 */
#include <windows.h>

#include "platform/wide_text_win32.h"

namespace orlith::platform {

std::wstring widen(std::string_view utf8) {
    // Empty input returns early, so the API is never asked to convert zero units.
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

namespace {
std::optional<std::string> convert(std::wstring_view utf16, DWORD flags) {
    if (utf16.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, flags, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
    // A zero size means the conversion failed; with WC_ERR_INVALID_CHARS that covers an unpaired
    // surrogate. narrow then falls back to an empty string.
    if (size == 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, flags, utf16.data(), static_cast<int>(utf16.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}
}  // namespace

std::string narrow(std::wstring_view utf16) { return convert(utf16, 0).value_or(std::string()); }

std::optional<std::string> narrow_strict(std::wstring_view utf16) { return convert(utf16, WC_ERR_INVALID_CHARS); }

std::string system_error_text(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the buffer and LocalFree must
    // release it. A code that has no system text gives length 0 and the fallback "error N".
    std::string text = length ? narrow(std::wstring_view(buffer, length)) : "error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
    return text;
}

}  // namespace orlith::platform
