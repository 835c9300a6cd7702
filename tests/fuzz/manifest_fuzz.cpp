// Manifest text through the reader, the writer and the editor: whatever the
// bytes, the reader answers with a manifest or an error, and the writer
// writes it. An edit of a text that reads changes exactly one entry: the
// result reads back as the manifest with that change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "manifest/manifest.h"

using namespace orlith;

namespace {

void expect_edit(const OrlithManifest& before, const std::string& text, const std::string& name,
                 const DependencyConfig* entry) {
    OrlithManifest intended = before;
    if (entry) intended.dependencies[name] = manifest::recorded_form(*entry);
    else intended.dependencies.erase(name);
    auto after = OrlithManifest::parse(text);
    if (!after || !(*after == intended)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto manifest = OrlithManifest::parse(text);
    if (!manifest) return 0;
    // Values are written as they are, so not every written text reads back.
    (void)OrlithManifest::parse(manifest->to_toml_string());

    DependencyConfig entry;
    entry.git = "https://example.invalid/g.git";
    entry.tag = "v1";
    expect_edit(*manifest, manifest::with_dependency(text, "fuzzed", entry), "fuzzed", &entry);
    for (const auto& [name, dep] : manifest->dependencies) {
        // A name that is not a plain key (white space, "=", quotes) can have
        // no line of its own; the package manager refuses such names.
        if (name.empty() || name.find_first_of(" \t=#[]\"'") != std::string::npos) continue;
        expect_edit(*manifest, manifest::with_dependency(text, name, entry), name, &entry);
        expect_edit(*manifest, manifest::without_dependency(text, name), name, nullptr);
    }
    return 0;
}
