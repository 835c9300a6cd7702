/*
 * Hands each distinct name a dense integer, counting from 0 in order of first interning, and maps
 * it back; one table shared by the whole process holds both directions, and every call takes its
 * mutex.
 */
#include "interpreter/symbols.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace orlith::interpreter {
namespace {

struct Table {
    std::mutex mutex;
    std::deque<std::string> names;  // a deque never moves its elements
    std::unordered_map<std::string_view, Symbol> ids;
};

Table& table() {
    static Table* t = new Table();  // lives as long as the process: threads may outlive main
    return *t;
}

}  // namespace

Symbol intern(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const auto id = static_cast<Symbol>(t.names.size());
    t.names.emplace_back(name);
    // The key views the deque's own copy, not the caller's text, so it stays valid after that text
    // is gone.
    t.ids.emplace(t.names.back(), id);
    return id;
}

std::optional<Symbol> find_symbol(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    return std::nullopt;
}

const std::string& symbol_name(Symbol symbol) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.names[symbol];
}

}  // namespace orlith::interpreter
