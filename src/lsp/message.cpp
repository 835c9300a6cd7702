#include "lsp/message.h"

#include <cmath>
#include <utility>

namespace orlith::lsp {

namespace {

// Moves out the value of the first member named `key`; none when absent or
// when `members` is null (a value that is no object has no members).
std::optional<JsonValue> take_member(JsonValue::Object* members, std::string_view key) {
    if (!members) return std::nullopt;
    for (auto& [name, value] : *members) {
        if (name == key) return std::move(value);
    }
    return std::nullopt;
}

}  // namespace

Result<LspMessage> LspMessage::parse(JsonValue value) {
    JsonValue::Object* members = value.as_object();
    std::optional<std::string> method;
    if (std::optional<JsonValue> m = take_member(members, "method")) {
        if (const std::string* text = m->as_string()) method = std::move(*text);
    }
    std::optional<JsonValue> id = take_member(members, "id");
    if (method && id)
        return LspMessage(
            LspRequest{answerable_id(std::move(*id)), std::move(*method), take_member(members, "params")});
    if (method) return LspMessage(LspNotification{std::move(*method), take_member(members, "params")});
    if (id) {
        std::optional<JsonValue> result = take_member(members, "result");
        return LspMessage(LspResponse{std::move(*id), std::move(result), take_member(members, "error")});
    }
    return err("LSP Message has neither method nor id");
}

// An integer beyond Int's range reads as the nearest double, whose digits
// are not the client's: answering with them would tie the reply to no
// request, so such an id is answered with null, as an id that cannot be
// read is.
JsonValue answerable_id(JsonValue id) {
    if (id.is_number() && !id.is_exact_integer()) {
        const double value = *id.as_number();
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) >= 0x1p63)
            return JsonValue::null();
    }
    return id;
}

JsonValue LspMessage::to_json() const {
    JsonValue::Object members;
    members.emplace_back("jsonrpc", json::str_val("2.0"));
    if (const auto* request = as<LspRequest>()) {
        members.emplace_back("id", request->id);
        members.emplace_back("method", json::str_val(request->method));
        if (request->params) members.emplace_back("params", *request->params);
    } else if (const auto* notification = as<LspNotification>()) {
        members.emplace_back("method", json::str_val(notification->method));
        if (notification->params) members.emplace_back("params", *notification->params);
    } else if (const auto* response = as<LspResponse>()) {
        members.emplace_back("id", response->id);
        if (response->error) {
            members.emplace_back("error", *response->error);
        } else {
            members.emplace_back("result", response->result.value_or(JsonValue::null()));
        }
    }
    return JsonValue::object(std::move(members));
}

}  // namespace orlith::lsp
