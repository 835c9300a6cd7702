/*
 * Writes an Android NDK project around a program's C source into a bundle folder.
 * generate_android_scaffold creates the bundle, jni and res/values folders, copies the C source to
 * jni/main.c, then writes each entry of kProjectFiles with the text at the same index of a
 * parallel array. The manifest and the strings resource take the app name, package id and version
 * numbers from AndroidPackageOptions after escaping them, while CMake gets a separately sanitised
 * project name. scaffold_files lists the same paths so a caller can check them before anything is
 * written. The native library is called orlith_app in Android.mk, CMakeLists.txt and the
 * manifest's lib_name, so those three must agree.
 */
#include "packaging/android.h"

#include <iterator>

#include "packaging/bundle_files.h"

namespace orlith::packaging::android {

namespace fs = std::filesystem;

namespace {

// A string resource's text: XML escapes, and the backslash escapes Android's
// resource compiler reads in strings (quotes, apostrophes, a leading @ or ?).
std::string string_resource(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Android's backslash escapes go in first and the XML escape is applied to that result, so
        // "@Bob's" becomes "\@Bob\'s" and then "\@Bob\&apos;s". An @ or ? is escaped only as the
        // first character.
        if (c == '\\' || c == '"' || c == '\'' || (i == 0 && (c == '@' || c == '?'))) out += '\\';
        out += c;
    }
    return xml_escape(out);
}

// CMake's project(): letters, digits and "_" only.
std::string cmake_project_name(const std::string& text) {
    std::string out;
    for (char c : text) {
        // ASCII ranges are tested directly, so the locale has no effect. Every other byte,
        // including each byte of a multi-byte UTF-8 character, becomes "_": "My Game" gives
        // "My_Game" and "é" gives "__".
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out += keep ? c : '_';
    }
    // Each input byte yields one output byte, so this fallback is used only for an empty app name.
    return out.empty() ? std::string("orlith_app") : out;
}

// The numbers are unsigned and written in decimal, and the text values are XML-escaped. The
// package id is written as given and is not checked here.
std::string manifest_text(const AndroidPackageOptions& o) {
    std::string t;
    t += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    t += "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\n";
    t += "    package=\"" + xml_escape(o.package_id) + "\"\n";
    t += "    android:versionCode=\"" + std::to_string(o.version_code) + "\"\n";
    t += "    android:versionName=\"" + xml_escape(o.version_name) + "\">\n";
    t += "\n";
    t += "    <uses-sdk android:minSdkVersion=\"" + std::to_string(o.min_sdk_version) +
         "\" android:targetSdkVersion=\"" + std::to_string(o.target_sdk_version) + "\" />\n";
    t += "    <uses-feature android:glEsVersion=\"0x00020000\" android:required=\"true\" />\n";
    t += "\n";
    t += "    <application\n";
    t += "        android:label=\"@string/app_name\"\n";
    // With no Java code, the stock NativeActivity loads the library named by the lib_name
    // meta-data below.
    t += "        android:hasCode=\"false\"\n";
    t += "        android:theme=\"@android:style/Theme.NoTitleBar.Fullscreen\">\n";
    t += "\n";
    t += "        <activity\n";
    t += "            android:name=\"android.app.NativeActivity\"\n";
    t += "            android:label=\"@string/app_name\"\n";
    t += "            android:configChanges=\"orientation|keyboardHidden|screenSize\"\n";
    t += "            android:exported=\"true\">\n";
    t += "            <meta-data\n";
    t += "                android:name=\"android.app.lib_name\"\n";
    // Must match LOCAL_MODULE in kAndroidMk and the add_library target in the CMake text.
    t += "                android:value=\"orlith_app\" />\n";
    t += "            <intent-filter>\n";
    t += "                <action android:name=\"android.intent.action.MAIN\" />\n";
    t += "                <category android:name=\"android.intent.category.LAUNCHER\" />\n";
    t += "            </intent-filter>\n";
    t += "        </activity>\n";
    t += "    </application>\n";
    t += "</manifest>\n";
    return t;
}

// Builds jni/main.c as a shared library, linked against the NDK's native_app_glue static library.
constexpr const char* kAndroidMk =
    "LOCAL_PATH := $(call my-dir)\n"
    "\n"
    "include $(CLEAR_VARS)\n"
    "LOCAL_MODULE    := orlith_app\n"
    "LOCAL_SRC_FILES := main.c\n"
    "LOCAL_LDLIBS    := -llog -landroid -lm\n"
    "LOCAL_STATIC_LIBRARIES := android_native_app_glue\n"
    "include $(BUILD_SHARED_LIBRARY)\n"
    "\n"
    "$(call import-module,android/native_app_glue)\n";

constexpr const char* kApplicationMk =
    "APP_ABI := arm64-v8a armeabi-v7a x86_64\n"
    "APP_PLATFORM := android-21\n"
    "APP_OPTIM := release\n";

// When ANDROID_NDK_HOME is unset, the script only prints a warning and runs no build.
constexpr const char* kBuildBat =
    "@echo off\n"
    "echo Building Orlith Android Native Package...\n"
    "if \"%ANDROID_NDK_HOME%\"==\"\" (\n"
    "    echo WARNING: ANDROID_NDK_HOME environment variable is not set.\n"
    "    echo Please install Android NDK and set ANDROID_NDK_HOME to build the APK.\n"
    ") else (\n"
    "    \"%ANDROID_NDK_HOME%\\ndk-build.cmd\" -C jni\n"
    "    echo Build completed. Libraries generated in libs\\\n"
    ")\n";

// With set -e, a failing ndk-build stops the script before the completion message. An unset
// ANDROID_NDK_HOME only prints a warning.
constexpr const char* kBuildSh =
    "#!/usr/bin/env bash\n"
    "set -e\n"
    "echo \"Building Orlith Android Native Package...\"\n"
    "if [ -z \"$ANDROID_NDK_HOME\" ]; then\n"
    "    echo \"WARNING: ANDROID_NDK_HOME environment variable is not set.\"\n"
    "    echo \"Please set ANDROID_NDK_HOME to build the APK via ndk-build.\"\n"
    "else\n"
    "    \"$ANDROID_NDK_HOME/ndk-build\" -C jni\n"
    "    echo \"Build completed. Libraries generated in libs/\"\n"
    "fi\n";

}  // namespace

namespace {

// The project's files besides jni/main.c, with the names their failure
// messages give them.
struct ProjectFile {
    // Written with "/" separators and turned into the platform's form with make_preferred wherever
    // it is used.
    const char* path;
    const char* label;
};
// The order is part of the contract: generate_android_scaffold pairs each entry with its text by
// index.
constexpr ProjectFile kProjectFiles[] = {
    {"AndroidManifest.xml", "AndroidManifest.xml"}, {"res/values/strings.xml", "strings.xml"},
    {"jni/Android.mk", "Android.mk"},               {"jni/Application.mk", "Application.mk"},
    {"CMakeLists.txt", "CMakeLists.txt"},           {"build_android.bat", "build_android.bat"},
    {"build_android.sh", "build_android.sh"},
};

}  // namespace

std::vector<fs::path> scaffold_files() {
    // jni/main.c comes first because package_project takes front() as the bundle's C file.
    std::vector<fs::path> files = {fs::path("jni") / "main.c"};
    for (const ProjectFile& f : kProjectFiles) files.push_back(fs::path(f.path).make_preferred());
    return files;
}

Result<fs::path> generate_android_scaffold(const fs::path& c_source, const fs::path& bundle,
                                           const AndroidPackageOptions& options) {
    // Only the CMake project name follows the app name. The library target stays orlith_app to
    // match Android.mk and the manifest.
    const std::string cmake =
        "cmake_minimum_required(VERSION 3.10.2)\n"
        "project(" + cmake_project_name(options.app_name) + " C)\n"
        "\n"
        "add_library(orlith_app SHARED\n"
        "    jni/main.c\n"
        ")\n"
        "\n"
        "target_include_directories(orlith_app PRIVATE\n"
        "    ${ANDROID_NDK}/sources/android/native_app_glue\n"
        ")\n"
        "\n"
        "target_link_libraries(orlith_app\n"
        "    android\n"
        "    log\n"
        "    m\n"
        ")\n";
    const std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n    <string name=\"app_name\">" +
                                string_resource(options.app_name) + "</string>\n</resources>\n";
    const std::string manifest = manifest_text(options);
    // In the order of kProjectFiles.
    const std::string_view texts[] = {manifest, strings, kAndroidMk, kApplicationMk, cmake, kBuildBat, kBuildSh};
    // Only the count is checked; matching each text to its path relies on keeping the two orders
    // identical.
    static_assert(std::size(texts) == std::size(kProjectFiles));

    // Each folder gets its own call, even though create_folders also makes missing parents, so a
    // failure names the folder involved.
    if (auto r = create_folders(bundle, "Failed to create Android project directory: {}"); !r) return err(r.error());
    if (auto r = create_folders(bundle / "jni", "Failed to create jni directory: {}"); !r) return err(r.error());
    if (auto r = create_folders(bundle / "res" / "values", "Failed to create res/values directory: {}"); !r)
        return err(r.error());
    // When c_source already is bundle/jni/main.c, nothing is copied, so the file is never written
    // over itself.
    if (auto r = copy_unless_same(c_source, bundle / "jni" / "main.c",
                                  "Failed to copy C source into Android jni directory: {}");
        !r)
        return err(r.error());
    // The first failed write returns at once. Files written before it stay on disk.
    for (std::size_t i = 0; i < std::size(kProjectFiles); ++i) {
        const std::string message = std::string("Failed to write ") + kProjectFiles[i].label + ": {}";
        if (auto r = write_text(bundle / fs::path(kProjectFiles[i].path).make_preferred(), texts[i], message); !r)
            return err(r.error());
    }
    return bundle;
}

}  // namespace orlith::packaging::android
