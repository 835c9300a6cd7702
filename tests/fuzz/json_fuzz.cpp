// JSON text through the reader and the writer: whatever the bytes, the
// reader answers with a value or an error, and the writer writes the value
// as a text the reader takes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/json_value.h"

using namespace orlith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = JsonValue::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value && !JsonValue::parse(value->to_json_string())) std::abort();
    return 0;
}
