// The installer's registry side against the real registry of the Windows
// build, below a key of the tests' own in the current user's hive.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "bin/setup/registry_win32.h"
#include "peers/peer_support.h"
#include "platform/fs.h"

using namespace orlith;
using namespace orlith::setup;

namespace {

constexpr wchar_t kBase[] = L"Software\\OrlithRegistryTests";

// The real hive below kBase, without the broadcasts to every window.
struct TestRegistry : Win32Registry {
    TestRegistry() : Win32Registry("Software\\OrlithRegistryTests") {}
    void broadcast_environment_change() override {}
    void notify_associations_changed() override {}
};

class RealRegistry : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kBase); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kBase); }

    static std::wstring key(const std::wstring& sub) { return std::wstring(kBase) + L"\\" + sub; }

    // Sets the Path value of the tests' Environment key as raw bytes.
    static void set_path(DWORD type, const void* data, DWORD size) {
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key(L"Environment").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(h, L"Path", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(h);
    }
    static void set_path_text(DWORD type, const std::wstring& text) {
        set_path(type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    // A string value's type and text; type 0 when it is missing.
    static std::pair<DWORD, std::wstring> query(const std::wstring& sub, const wchar_t* name) {
        wchar_t buffer[2048] = {};
        DWORD size = sizeof buffer, type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key(sub).c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, buffer,
                         &size) != ERROR_SUCCESS) {
            return {0, L""};
        }
        return {type, type == REG_SZ || type == REG_EXPAND_SZ ? std::wstring(buffer) : std::wstring()};
    }
};

TEST_F(RealRegistry, PathValuesOfEveryKind) {
    TestRegistry reg;
    EXPECT_EQ(reg.read_user_path().state, UserPath::State::Missing);  // no key at all
    set_path_text(REG_SZ, L"C:\\A;C:\\B");
    UserPath read = reg.read_user_path();
    EXPECT_EQ(read.state, UserPath::State::Read);
    EXPECT_EQ(read.text, "C:\\A;C:\\B");
    set_path_text(REG_EXPAND_SZ, L"%USERPROFILE%\\tools;C:\\caf\u00e9");
    read = reg.read_user_path();
    EXPECT_EQ(read.state, UserPath::State::Read);
    EXPECT_EQ(read.text, "%USERPROFILE%\\tools;C:\\caf\xC3\xA9");  // as stored, not expanded
    const DWORD number = 7;
    set_path(REG_DWORD, &number, sizeof number);
    EXPECT_EQ(reg.read_user_path().state, UserPath::State::Unreadable);
    set_path(REG_BINARY, "ab", 2);
    EXPECT_EQ(reg.read_user_path().state, UserPath::State::Unreadable);
}

TEST_F(RealRegistry, InstallationWritesTheHive) {
    test::ScratchDir scratch("setup_registry");
    const std::string folder = platform::path_to_utf8(scratch.path());
    const std::wstring wfolder = scratch.path().wstring();
    TestRegistry reg;
    set_path_text(REG_SZ, L"C:\\Existing");
    ASSERT_TRUE(install({folder, true, true}, "MZ", reg).ok());
    EXPECT_EQ(query(L"Environment", L"Path"), std::make_pair(DWORD{REG_EXPAND_SZ}, L"C:\\Existing;" + wfolder));
    EXPECT_EQ(query(L"Software\\Classes\\.ol", nullptr), std::make_pair(DWORD{REG_SZ}, std::wstring(L"OrlithSource")));
    EXPECT_EQ(query(L"Software\\Classes\\OrlithSource\\shell\\open\\command", nullptr),
              std::make_pair(DWORD{REG_SZ}, L"\"" + wfolder + L"\\orlith.exe\" run \"%1\""));
    EXPECT_EQ(query(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orlith", L"DisplayName").first,
              DWORD{REG_SZ});

    // A Path of another type is left exactly as it is.
    const DWORD number = 7;
    set_path(REG_DWORD, &number, sizeof number);
    ASSERT_TRUE(install({folder, true, false}, "MZ", reg).ok());
    EXPECT_EQ(query(L"Environment", L"Path").first, DWORD{REG_DWORD});
}

}  // namespace
