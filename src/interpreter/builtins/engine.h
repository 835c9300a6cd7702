// The interpreter as an engine of the built-ins written once for both
// engines (runtime/engine_builtins.h): what those built-ins need of its
// values and of the Interpreter beyond their shared interface, and the
// filling of the table from a list.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/builtins/builtin_table.h"
#include "interpreter/interpreter.h"
#include "interpreter/value.h"
#include "runtime/engine_builtins.h"
#include "runtime/machine_state.h"
#include "runtime/window.h"
#include "runtime/window_state.h"

namespace orlith::interpreter {

struct InterpreterEngine {
    using Value = orlith::Value;
    using Machine = Interpreter;

    static runtime::WindowState& window(Interpreter& in) { return in.window(); }
    static runtime::MemoryPorts& memory(Interpreter& in) { return in.machine(); }
    static Interpreter::JsonDocuments& json_documents(Interpreter& in) { return in.json_documents(); }
    static bool equal(const Value& a, const Value& b) { return a.eq(b); }
    static runtime::ColorParts colour(const Value& value);

    static std::vector<Value>& items(const Value& array) { return array.as_array(); }
    static std::size_t map_size(const Value& map) { return map.map_object().size(); }
    static Value* map_find(const Value& map, const Value& key) { return map.map_object().find(key); }
    static std::optional<Value> map_remove(const Value& map, const Value& key) {
        return map.map_object().remove(key);
    }
    template <class F>
    static void each_pair(const Value& map, F&& f) {
        for (const auto& [key, value] : map.as_map()) f(key, value);
    }

    // The failures of the thread and channel built-ins (runtime/thread_builtins.h).
    struct ThreadWords {
        static std::optional<std::string> join_fault(std::span<Value> args);
        static std::optional<std::string> channel_fault(BuiltinId id, std::span<Value> args);
        static std::optional<std::string> send_fault(BuiltinId id, std::string_view kind,
                                                     bool (*accepts)(const Value&), std::span<Value> args);
    };
};

// Sets the table's entry of every handler of the list.
inline void fill(BuiltinTable& table, std::span<const runtime::EngineBuiltin<InterpreterEngine>> list) {
    for (const auto& builtin : list) table[builtins::index(builtin.id)] = builtin.handler;
}

}  // namespace orlith::interpreter
