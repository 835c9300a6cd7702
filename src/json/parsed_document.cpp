/*
 * Reads the text once in the constructor and keeps the root only when the parse succeeds. find
 * walks a path with query_path, passing a callback that sends each member lookup back to this
 * document's member. member scans an object of fewer than kSortedFrom members with JsonValue::get;
 * for a larger one it builds, on first search, a stable sort of member positions by key, keeps it
 * in sorted_ under the object's address, and then searches it by binary search.
 */
#include "json/parsed_document.h"

#include <algorithm>
#include <utility>

namespace orlith::json {

ParsedDocument::ParsedDocument(std::string_view text) {
    auto parsed = JsonValue::parse(text);
    if (parsed) root_.emplace(std::move(parsed).value());
}

const JsonValue* ParsedDocument::find(std::string_view path) const {
    if (!root_) return nullptr;
    return query_path(
        *root_, path,
        [](const void* self, const JsonValue& object, std::string_view key) {
            return static_cast<const ParsedDocument*>(self)->member(object, key);
        },
        this);
}

const JsonValue* ParsedDocument::member(const JsonValue& object, std::string_view key) const {
    const JsonValue::Object* members = object.as_object();
    if (members == nullptr) return nullptr;
    if (members->size() < kSortedFrom) return object.get(key);
    // The key is the object's address inside root_, so the same object found again by a later
    // query reuses its order.
    auto [at, made] = sorted_.try_emplace(&object);
    std::vector<std::uint32_t>& order = at->second;
    if (made) {
        try {
            order.resize(members->size());
            for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(), [members](std::uint32_t a, std::uint32_t b) {
                return (*members)[a].first < (*members)[b].first;
            });
        } catch (...) {
            // Dropping the entry on a throw keeps a later search from finding an empty or partly
            // sorted order and treating it as complete.
            sorted_.erase(at);  // never left half made
            throw;
        }
    }
    // lower_bound stops at the first of equal keys, and the stable sort left those in document
    // order, so duplicates resolve to the same member as JsonValue::get.
    const auto first = std::lower_bound(order.begin(), order.end(), key, [members](std::uint32_t i, std::string_view k) {
        return std::string_view((*members)[i].first) < k;
    });
    if (first == order.end() || (*members)[*first].first != key) return nullptr;
    return &(*members)[*first].second;
}

}  // namespace orlith::json
