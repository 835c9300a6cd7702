// ParsedDocument: one text read as JSON once, for the many path queries of
// the JSON built-ins on the same text; DocumentCache: the few documents a
// machine read last, each kept with its text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/json_value.h"

namespace orlith::json {

class ParsedDocument {
public:
    // An object with at least this many members is searched through its
    // members sorted by key, built the first time it is searched; a smaller
    // one is scanned.
    static constexpr std::size_t kSortedFrom = 16;

    // Reads `text`; a text that is not one whole document gives a document
    // in which every path finds nothing.
    explicit ParsedDocument(std::string_view text);

    // Whether the text was one whole document.
    bool ok() const { return root_.has_value(); }

    // The value at `path` (JsonValue::query's paths), or nullptr. A query
    // costs its path, not the document.
    const JsonValue* find(std::string_view path) const;

private:
    const JsonValue* member(const JsonValue& object, std::string_view key) const;

    std::optional<JsonValue> root_;
    // The sorted member positions of each large object searched so far: equal
    // keys in document order, so the first of them is found first.
    mutable std::unordered_map<const JsonValue*, std::vector<std::uint32_t>> sorted_;
};

// The documents read last, each held with the engine value of its text
// (`Text`). Holding that value keeps the text alive and unchanged: its
// object is not freed, so its address is not handed to another text, and
// with a second holder no engine grows it in place. So the object's address
// (Hold::identity) tells the held texts apart, and a document found by it is
// the parse of the very bytes given now. Hold::alone says that only the
// cache still holds a text: its document is dropped at the next read. At
// most kKept documents are kept; when none is dropped the smallest text's
// goes, as it costs least to read again. A cache belongs to one machine,
// which belongs to one thread.
template <class Text, class Hold>
class DocumentCache {
public:
    static constexpr std::size_t kKept = 3;

    // The document of `text`, whose bytes are `bytes`.
    const ParsedDocument& read(const Text& text, std::string_view bytes) {
        const void* identity = Hold::identity(text);
        for (Entry& e : entries_) {
            if (e.document && Hold::identity(e.text) == identity) return *e.document;
        }
        Entry* slot = nullptr;
        for (Entry& e : entries_) {
            if (e.document && Hold::alone(e.text)) e = Entry{};
            if (!e.document && slot == nullptr) slot = &e;
        }
        if (slot == nullptr) {
            slot = &entries_[0];
            for (Entry& e : entries_) {
                if (e.size < slot->size) slot = &e;
            }
            *slot = Entry{};  // given back before the new document is read
        }
        slot->document = std::make_unique<const ParsedDocument>(bytes);
        slot->text = text;
        slot->size = bytes.size();
        return *slot->document;
    }

    // How many documents are kept now.
    std::size_t kept() const {
        std::size_t n = 0;
        for (const Entry& e : entries_) n += e.document ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Text text;
        std::unique_ptr<const ParsedDocument> document;
        std::size_t size = 0;
    };
    std::array<Entry, kKept> entries_;
};

}  // namespace orlith::json
