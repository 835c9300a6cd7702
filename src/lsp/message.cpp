#include "lsp/message.h"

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

// The server holds an integer id as an Int: a literal beyond Int's range is
// answered with null, as an id that cannot be read is. Any other number
// (written with a point or an exponent too) comes back as the double it reads.
JsonValue answerable_id(JsonValue id) {
    if (id.big_integer_digits() != nullptr) return JsonValue::null();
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
