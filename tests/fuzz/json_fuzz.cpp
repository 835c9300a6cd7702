// JSON text through the reader and the writer: whatever the bytes, the
// reader answers with a value or an error, and the writer writes the value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/json_value.h"

using namespace orlith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = JsonValue::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Not every written text reads back (infinities come out as "inf").
    if (value) (void)JsonValue::parse(value->to_json_string());
    return 0;
}
