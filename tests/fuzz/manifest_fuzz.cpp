// Manifest text through the reader and the writer: whatever the bytes, the
// reader answers with a manifest or an error, and the writer writes it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manifest/manifest.h"

using namespace orlith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto manifest = OrlithManifest::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Values are written as they are, so not every written text reads back.
    if (manifest) (void)OrlithManifest::parse(manifest->to_toml_string());
    return 0;
}
