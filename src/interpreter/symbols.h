// Interned names: every identifier the interpreter meets is turned into a
// small integer once, when code is prepared, so scopes compare and index
// integers instead of texts. The table is process-wide (threads prepare
// their own code) and only grows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlith {

using Symbol = std::uint32_t;

namespace interpreter {

// The symbol of a name, made on first use. Thread-safe.
Symbol intern(std::string_view name);
// The symbol of a name already made, or nothing: a name looked up from
// outside the code (a text given to `thread_spawn`) is not kept.
std::optional<Symbol> find_symbol(std::string_view name);
// The name of a symbol. Thread-safe; the text stays valid for the process.
const std::string& symbol_name(Symbol symbol);

}  // namespace interpreter
}  // namespace orlith
