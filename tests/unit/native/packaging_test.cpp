// Target names, bundle file names and the scaffold texts that carry names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "packaging/android.h"
#include "packaging/package.h"
#include "packaging/target_platform.h"
#include "packaging/web.h"

namespace orlith::packaging {
namespace {

namespace fs = std::filesystem;

// Matching trims surrounding whitespace and ignores case, so " WIN64 " and "\tlinux\n" parse. An
// inner space is not trimmed, so "linux x86_64" is refused, as is a name that only starts like a
// known one ("web2").
TEST(TargetPlatformNames, SpellingsTable) {
    const std::pair<const char*, TargetPlatform> cases[] = {
        {"windows", TargetPlatform::Windows}, {" WIN64 ", TargetPlatform::Windows},
        {"win", TargetPlatform::Windows},     {"Win32", TargetPlatform::Windows},
        {"Linux-X86_64", TargetPlatform::Linux}, {"unix", TargetPlatform::Linux},
        {"posix", TargetPlatform::Linux},     {"\tlinux\n", TargetPlatform::Linux},
        {"apk", TargetPlatform::Android},     {"NDK", TargetPlatform::Android},
        {"android-arm64", TargetPlatform::Android}, {"HTML5", TargetPlatform::Web},
        {"wasm", TargetPlatform::Web},        {"browser", TargetPlatform::Web},
    };
    for (const auto& [text, target] : cases) {
        auto parsed = from_str_loose(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed.value(), target) << text;
    }
    for (const char* bad : {"mac", " MacOS ", "", "linux x86_64", "web2"}) {
        auto parsed = from_str_loose(bad);
        ASSERT_FALSE(parsed) << bad;
    }
    // The error quotes the input trimmed and lowercased: " MacOS " becomes 'macos'.
    EXPECT_EQ(from_str_loose(" MacOS ").error(),
              "Unknown target platform 'macos'. Supported targets: windows, linux, android, web");
    EXPECT_EQ(display_text(TargetPlatform::Android), "android");
}

TEST(BundleFileNames, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"Game", "Game"},        {"My Game 2", "My Game 2"}, {"a/b\\c", "a_b_c"},
        {"x:*?\"<>|y", "x_______y"}, {"tab\there", "tab_here"}, {"..a", "..a"}, {"héllo", "héllo"},
    };
    for (const auto& [name, file] : cases) {
        auto got = bundle_file_name(name);
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(got.value(), file);
    }
    for (const char* refused : {"", ".", ".."}) EXPECT_FALSE(bundle_file_name(refused)) << refused;
}

// Read in binary so the bytes compared are the bytes written, with no newline translation.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own temporary folder, named after the test, with a one-line prog.c as the
// source to package.
class Scaffold : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orlith_scaffold_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first removes what an earlier aborted run of the same test left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "prog.c", std::ios::binary) << "int main(void) { return 0; }\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The one name lands three ways. strings.xml uses XML entities plus a backslash before each quote
// and apostrophe. The CMake project name turns every character that is not a letter or digit into
// an underscore: "Tom & \"Jerry's\" <Game>" gives "Tom____Jerry_s___Game_".
TEST_F(Scaffold, AndroidEscapesNamesWhereTheyLand) {
    android::AndroidPackageOptions o;
    o.app_name = "Tom & \"Jerry's\" <Game>";
    o.package_id = "org.example.tom";
    o.min_sdk_version = 24;
    const fs::path bundle = dir_ / "b";
    auto r = android::generate_android_scaffold(dir_ / "prog.c", bundle, o);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(read(bundle / "res/values/strings.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
              "    <string name=\"app_name\">Tom &amp; \\&quot;Jerry\\&apos;s\\&quot; &lt;Game&gt;</string>\n"
              "</resources>\n");
    const std::string cmake = read(bundle / "CMakeLists.txt");
    EXPECT_NE(cmake.find("project(Tom____Jerry_s___Game_ C)\n"), std::string::npos);
    const std::string manifest = read(bundle / "AndroidManifest.xml");
    // minSdkVersion comes from the options and targetSdkVersion is fixed at 34. Application.mk
    // keeps android-21 even though the options ask for 24.
    EXPECT_NE(manifest.find("    <uses-sdk android:minSdkVersion=\"24\" android:targetSdkVersion=\"34\" />\n"),
              std::string::npos);
    EXPECT_NE(manifest.find("    package=\"org.example.tom\"\n"), std::string::npos);
    EXPECT_EQ(read(bundle / "jni/Application.mk"),
              "APP_ABI := arm64-v8a armeabi-v7a x86_64\nAPP_PLATFORM := android-21\nAPP_OPTIM := release\n");
    EXPECT_EQ(read(bundle / "jni/main.c"), "int main(void) { return 0; }\n");
    // A second run over the same folder, with the source already in place.
    auto again = android::generate_android_scaffold(bundle / "jni/main.c", bundle, o);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(read(bundle / "jni/main.c"), "int main(void) { return 0; }\n");
}

// The title is escaped twice over. The HTML text uses entities and leaves the backslash as it is.
// The script string doubles the backslash, escapes the quote, and writes < as \x3C, so the text
// cannot close the script tag.
TEST_F(Scaffold, WebEscapesTheTitleForHtmlAndScript) {
    web::WebPackageOptions o;
    o.title = "a<b>\"c\\";
    o.width = 1024;
    o.height = 768;
    auto r = web::generate_web_scaffold(dir_ / "prog.c", dir_ / "w", o);
    ASSERT_TRUE(r) << r.error();
    const std::string page = read(dir_ / "w/index.html");
    EXPECT_NE(page.find("    <title>a&lt;b&gt;&quot;c\\</title>\n"), std::string::npos);
    EXPECT_NE(page.find("        <h1>a&lt;b&gt;&quot;c\\</h1>\n"), std::string::npos);
    EXPECT_NE(page.find("status.innerText = \"Running: a\\x3Cb>\\\"c\\\\\";\n"), std::string::npos);
    EXPECT_NE(page.find("width=\"1024\" height=\"768\""), std::string::npos);
    // The width appears only once, inside the canvas attributes.
    EXPECT_EQ(page.find("1024", page.find("1024") + 1), std::string::npos);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"));
    EXPECT_NE(page.find("        * {\n            box-sizing: border-box;\n            margin: 0;\n"), std::string::npos);
    EXPECT_TRUE(page.ends_with("    <script async src=\"main.js\"></script>\n</body>\n</html>\n"));
}

}  // namespace
}  // namespace orlith::packaging
