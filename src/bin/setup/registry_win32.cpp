// The installer's registry writes and shell notifications on Windows.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "bin/setup/registry_win32.h"
#include "platform/wide_text_win32.h"

namespace orlith::setup {

using platform::narrow_strict;
using platform::widen;

Result<void> reg_set_string(std::string_view key, std::optional<std::string_view> name, std::string_view data,
                            bool expandable) {
    HKEY handle = nullptr;
    const std::wstring wkey = widen(key);
    LONG code = RegCreateKeyExW(HKEY_CURRENT_USER, wkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                                nullptr);
    if (code != ERROR_SUCCESS) {
        return err("Cannot open registry key HKCU\\" + std::string(key) + ": code " + std::to_string(code));
    }
    const std::wstring wname = name ? widen(*name) : std::wstring();
    const std::wstring wdata = widen(data);
    // A missing name is passed as null, which sets the key's default value. The size is in bytes
    // and includes the terminating null: "abc" takes (3 + 1) × 2 = 8 bytes.
    code = RegSetValueExW(handle, name ? wname.c_str() : nullptr, 0, expandable ? REG_EXPAND_SZ : REG_SZ,
                          reinterpret_cast<const BYTE*>(wdata.c_str()),
                          static_cast<DWORD>((wdata.size() + 1) * sizeof(wchar_t)));
    // The handle is closed before the result is checked, so it is released on both paths.
    RegCloseKey(handle);
    if (code != ERROR_SUCCESS) {
        return err("Cannot set registry value in HKCU\\" + std::string(key) + ": code " + std::to_string(code));
    }
    return Ok{};
}

Win32Registry::Win32Registry(std::string base) : base_(std::move(base)) {}

std::string Win32Registry::full_key(std::string_view key) const {
    // With base Test and key Environment the result is Test\Environment.
    return base_.empty() ? std::string(key) : base_ + "\\" + std::string(key);
}

UserPath Win32Registry::read_user_path() {
    HKEY handle = nullptr;
    const std::wstring key = widen(full_key("Environment"));
    LONG code = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle);
    if (code == ERROR_FILE_NOT_FOUND) return {UserPath::State::Missing, ""};
    if (code != ERROR_SUCCESS) return {UserPath::State::Unreadable, ""};
    // Starts as Unreadable, so every break that does not set it reports the value as unreadable,
    // and add_to_path then leaves Path untouched.
    UserPath result{UserPath::State::Unreadable, ""};
    std::wstring buffer;
    // Each round asks for the size and then reads; up to eight rounds allow for a value that
    // changes between the two calls.
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD type = 0, size = 0;
        code = RegQueryValueExW(handle, L"Path", nullptr, &type, nullptr, &size);
        if (code == ERROR_FILE_NOT_FOUND) {
            result = {UserPath::State::Missing, ""};
            break;
        }
        // Only REG_SZ and REG_EXPAND_SZ are accepted; any other type or error leaves the result
        // Unreadable.
        if (code != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
        // Converts the byte size to characters and adds one spare: a size of 10 bytes gives 6 wide
        // characters.
        buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        code = RegQueryValueExW(handle, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (code == ERROR_MORE_DATA) continue;  // it grew in between: ask again
        if (code == ERROR_FILE_NOT_FOUND) {
            result = {UserPath::State::Missing, ""};
            break;
        }
        if (code != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
        // got now holds the number of bytes actually written, so the buffer shrinks to exactly
        // what was read.
        buffer.resize(got / sizeof(wchar_t));
        std::wstring_view text(buffer);
        while (!text.empty() && text.front() == L'\0') text.remove_prefix(1);
        while (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
        // Text that does not convert strictly to UTF-8 leaves the result Unreadable rather than
        // returning part of it.
        if (auto utf8 = narrow_strict(text)) result = {UserPath::State::Read, *utf8};
        break;
    }
    RegCloseKey(handle);
    return result;
}

Result<void> Win32Registry::reg_set_string(std::string_view key, std::optional<std::string_view> name,
                                           std::string_view data, bool expandable) {
    return setup::reg_set_string(full_key(key), name, data, expandable);
}

void Win32Registry::broadcast_environment_change() {
    DWORD_PTR ignored = 0;
    // Waits at most 1500 ms and skips hung windows; the reply is ignored.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 1500, &ignored);
}

void Win32Registry::notify_associations_changed() {
    // Tells the shell that file associations changed.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace orlith::setup
