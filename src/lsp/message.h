// One JSON-RPC message of the language server: a request, a response or a
// notification, with its conversion from and to JSON. A member present with
// the value null is present; only a missing member is absent.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "common/result.h"
#include "json/json_value.h"

namespace orlith::lsp {

// The id a request is answered with: the one received, but null for an
// integer literal beyond Int's range (the server holds integer ids as Ints).
JsonValue answerable_id(JsonValue id);

struct LspRequest {
    JsonValue id;  // as answerable_id gives it
    std::string method;
    std::optional<JsonValue> params;
};

struct LspResponse {
    JsonValue id;
    std::optional<JsonValue> result;
    std::optional<JsonValue> error;
};

struct LspNotification {
    std::string method;
    std::optional<JsonValue> params;
};

class LspMessage {
public:
    using Body = std::variant<LspRequest, LspResponse, LspNotification>;

    LspMessage(LspRequest request) : body_(std::move(request)) {}
    LspMessage(LspResponse response) : body_(std::move(response)) {}
    LspMessage(LspNotification notification) : body_(std::move(notification)) {}

    // A string "method" with an "id" is a request, without one a
    // notification; an "id" without a string "method" is a response. The
    // members are moved out of `value`. Neither: "LSP Message has neither
    // method nor id".
    static Result<LspMessage> parse(JsonValue value);

    // "jsonrpc": "2.0" first, then the members of the kind in their fixed
    // order. A response carries "error" when it has one, else "result" (null
    // when absent), never both. An id that is a number beyond the double
    // range reads as an infinity, which the JSON writer writes as null.
    JsonValue to_json() const;

    const Body& body() const { return body_; }
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&body_);
    }
    template <typename T>
    T* as() {
        return std::get_if<T>(&body_);
    }

private:
    Body body_;
};

}  // namespace orlith::lsp
