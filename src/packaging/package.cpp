/*
 * package_project turns an entry file into a platform bundle. It picks the names, compiles the
 * input to C text, and lists every file the bundle will write. All those files are checked first:
 * none may be the input, each C file must be replaceable, and native outputs must be plain files.
 * Only after the checks does it create the folder and write main.c, then hand off to the native
 * build, the Android scaffold or the web scaffold. Keeping the checks ahead of the first write
 * means a refusal leaves the disk untouched.
 */
#include "packaging/package.h"

#include <system_error>
#include <vector>

#include "manifest/manifest.h"
#include "native/build_driver.h"
#include "packaging/android.h"
#include "packaging/bundle_files.h"
#include "packaging/web.h"
#include "platform/output_file.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::packaging {

namespace fs = std::filesystem;

namespace {

fs::path parent_or_dot(const fs::path& input) {
    fs::path parent = input.parent_path();
    // An input such as "game.orl" has no parent part; "." keeps the manifest search and the
    // default bundle path relative to the working folder.
    return parent.empty() ? fs::path(".") : parent;
}

// Only "-" and ASCII capitals change: stem "My-Game" gives "org.orlith.my_game". Other characters
// are kept as they are.
std::string android_package_id(std::string stem) {
    for (char& c : stem) {
        if (c == '-') c = '_';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return std::string(android::kPackagePrefix) + "." + stem;
}

}  // namespace

Result<std::string> bundle_file_name(std::string_view app_name) {
    if (app_name.empty() || app_name == "." || app_name == "..")
        return err("Invalid application name '" + std::string(app_name) + "' for a file name");
    std::string out;
    for (char c : app_name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass through, so UTF-8 names survive; "a/b:c" becomes "a_b_c".
        const bool replaced = u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                              c == '"' || c == '<' || c == '>' || c == '|';
        out += replaced ? '_' : c;
    }
    return out;
}

Result<fs::path> package_project(const fs::path& input, const PackageOptions& options) {
    // 1-3. Names.
    std::string stem = platform::path_to_utf8(input.stem());
    // An empty or non-UTF-8 stem falls back to "orlith_app", which is then also used for the
    // bundle folder and the Android package id.
    if (stem.empty() || !utf8::is_valid(stem)) stem = "orlith_app";
    const fs::path parent = parent_or_dot(input);
    std::optional<OrlithManifest> manifest;
    if (auto found = OrlithManifest::find_in_dir_or_ancestors(parent)) {
        // A manifest that is found but cannot be read is ignored, and the name falls back to the
        // stem.
        if (auto read = OrlithManifest::from_file(*found)) manifest = std::move(read).value();
    }
    std::string app_name = options.app_name  ? *options.app_name
                           : manifest        ? manifest->package.name
                                             : stem;
    // 4. Bundle folder.
    const fs::path bundle = options.output_dir ? *options.output_dir
                                               : parent / platform::path_from_utf8(stem + "_" +
                                                                                   std::string(display_text(options.target)) +
                                                                                   "_bundle");
    // 5. The C source.
    Result<std::string> c_text = native::compile_file_to_c(input, false, options.target == TargetPlatform::Windows,
                                                           native::user_links_output(options.target, false, false));
    if (!c_text) return err(c_text.error());

    // Every file the bundle writes is known, and checked, before the first is written.
    const fs::path main_c = bundle / "main.c";
    std::vector<fs::path> written = {main_c};
    std::vector<fs::path> c_files = {main_c};
    std::optional<fs::path> executable;
    switch (options.target) {
        case TargetPlatform::Windows:
        case TargetPlatform::Linux: {
            const bool windows = options.target == TargetPlatform::Windows;
            if (auto ready = native::check_build_tools(options.target, false); !ready) return err(ready.error());
            Result<std::string> file_name = bundle_file_name(app_name);
            if (!file_name) return err(file_name.error());
            executable = bundle / platform::path_from_utf8(file_name.value() + (windows ? ".exe" : ""));
            const native::BuildOutputs build = native::build_outputs(input, std::nullopt, options.target, false, false);
            // The copied executable, the build's intermediate C file and its artefact all count as
            // written, so each must be a plain file and must not be the input.
            written.insert(written.end(), {*executable, build.c_file, *build.artefact});
            for (const fs::path& f : {*executable, build.c_file, *build.artefact}) {
                if (auto file = native::check_output_is_file(f, "output file", ""); !file) return err(file.error());
            }
            c_files.push_back(build.c_file);
            break;
        }
        case TargetPlatform::Android:
            for (const fs::path& f : android::scaffold_files()) written.push_back(bundle / f);
            // front() is jni/main.c, the copy of main.c that the Android scaffold writes.
            c_files.push_back(bundle / android::scaffold_files().front());
            break;
        case TargetPlatform::Web:
            for (const fs::path& f : web::scaffold_files()) written.push_back(bundle / f);
            break;
    }
    for (const fs::path& f : written) {
        // The comparison follows links, so a bundle file that is the input under another name is
        // refused too.
        if (same_file_path(input, f))
            return err("the bundle file '" + platform::path_to_utf8(f) + "' would overwrite the input file");
    }
    for (const fs::path& f : c_files) {
        if (auto replaceable = native::check_c_file_replaceable(f, true); !replaceable) return err(replaceable.error());
    }

    // 6-7.
    std::error_code ec;
    fs::create_directories(bundle, ec);
    if (ec || !fs::is_directory(bundle))
        return err("Failed to create output directory '" + platform::path_to_utf8(bundle) + "': " +
                   (ec ? ec.message() : std::string("Not a directory")));
    // main.c is written for every target; the Android and web scaffolds take their copies from it.
    if (auto w = platform::write_output_file(main_c, c_text.value()); !w)
        return err("Failed to write intermediate C source: " + w.error());

    // 8. By target.
    switch (options.target) {
        case TargetPlatform::Windows:
        case TargetPlatform::Linux: {
            // Windows builds through compile_to_native and Linux through compile_to_target. The
            // result is then copied under the app's file name as a program.
            Result<fs::path> built =
                options.target == TargetPlatform::Windows
                    ? native::compile_to_native(input, std::nullopt, false, false)
                    : native::compile_to_target(input, std::nullopt, TargetPlatform::Linux, false, false);
            if (!built) return err(built.error());
            if (auto c = copy_unless_same(built.value(), *executable, "Failed to copy binary to package directory: {}",
                                          true);
                !c)
                return err(c.error());
            return *executable;
        }
        case TargetPlatform::Android: {
            android::AndroidPackageOptions settings;
            settings.app_name = app_name;
            // Derived from the stem, not from the app name, unless options give one.
            settings.package_id = options.package_id ? *options.package_id : android_package_id(stem);
            return android::generate_android_scaffold(main_c, bundle, settings);
        }
        case TargetPlatform::Web: {
            web::WebPackageOptions settings;
            settings.title = app_name;
            return web::generate_web_scaffold(main_c, bundle, settings);
        }
    }
    // Reached only with a value outside the four enumerators.
    return err("Unknown target platform");
}

}  // namespace orlith::packaging
