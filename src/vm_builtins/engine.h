// The machine as an engine of the built-ins written once for both engines
// (runtime/engine_builtins.h): what those built-ins need of VmValues and of
// OrlithVM beyond their shared interface, and the registration of a list.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/engine_builtins.h"
#include "runtime/machine_state.h"
#include "runtime/window.h"
#include "runtime/window_state.h"
#include "vm/machine.h"
#include "vm/value.h"

namespace orlith::vm_builtins {

struct VmEngine {
    using Value = VmValue;
    using Machine = OrlithVM;

    static runtime::WindowState& window(OrlithVM& vm) { return vm.frame_buffer(); }
    static runtime::MemoryPorts& memory(OrlithVM& vm) { return vm.memory(); }
    static OrlithVM::JsonDocuments& json_documents(OrlithVM& vm) { return vm.json_documents(); }
    static bool equal(const VmValue& a, const VmValue& b) { return a.equals(b); }
    static runtime::ColorParts colour(const VmValue& value);

    static VmValueList& items(const VmValue& array) { return array.as_array().items; }
    static std::size_t map_size(const VmValue& map) { return map.as_map().size(); }
    static VmValue* map_find(const VmValue& map, const VmValue& key) { return map.as_map().find(key); }
    static std::optional<VmValue> map_remove(const VmValue& map, const VmValue& key) {
        return map.as_map().remove(key);
    }
    template <class F>
    static void each_pair(const VmValue& map, F&& f) {
        for (const VmMapEntry& entry : map.as_map()) f(entry.key, entry.value);
    }

    // The failures of the thread and channel built-ins (runtime/thread_builtins.h).
    struct ThreadWords {
        static std::optional<std::string> join_fault(std::span<VmValue> args);
        static std::optional<std::string> channel_fault(BuiltinId id, std::span<VmValue> args);
        static std::optional<std::string> send_fault(BuiltinId id, std::string_view kind,
                                                     bool (*accepts)(const VmValue&), std::span<VmValue> args);
    };
};

using VmBuiltinList = std::span<const runtime::EngineBuiltin<VmEngine>>;

// Installs every handler of the list, with the intrinsic the machine keeps
// for its built-in (vm/builtin_table.h).
void register_list(VmBuiltinList list);

}  // namespace orlith::vm_builtins
