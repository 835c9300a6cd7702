// Reading the params of requests and notifications: members are looked up by
// exact key, the first of duplicates counting.
#pragma once

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace orlith::lsp {

// The member `key` of `value` when it is an object with at least one member.
inline const JsonValue* non_empty_object(const JsonValue& value, std::string_view key) {
    const JsonValue* member = value.get(key);
    if (!member || !member->is_object() || member->as_object()->empty()) return nullptr;
    return member;
}

// The "uri" string of the params' "textDocument" (a non-empty object).
inline const std::string* document_uri(const JsonValue& params) {
    const JsonValue* document = non_empty_object(params, "textDocument");
    const JsonValue* uri = document ? document->get("uri") : nullptr;
    return uri ? uri->as_string() : nullptr;
}

}  // namespace orlith::lsp
