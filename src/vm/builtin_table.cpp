#include "vm/builtin_table.h"

#include <array>
#include <atomic>

namespace orlith::vm {
namespace {

// Atomic so that machines on spawned threads read a fully written pointer;
// loads happen once per name per run, never per call.
std::array<std::atomic<VmBuiltinHandler>, builtins::kCount> g_handlers{};
std::array<std::atomic<Intrinsic>, builtins::kCount> g_intrinsics{};
std::atomic<std::uint64_t> g_version{0};

}  // namespace

void register_builtin(BuiltinId id, VmBuiltinHandler handler) noexcept {
    register_builtin(id, handler, Intrinsic::None);
}

void register_builtin(BuiltinId id, VmBuiltinHandler handler, Intrinsic intrinsic) noexcept {
    g_intrinsics[builtins::index(id)].store(handler ? intrinsic : Intrinsic::None, std::memory_order_release);
    g_handlers[builtins::index(id)].store(handler, std::memory_order_release);
    g_version.fetch_add(1, std::memory_order_acq_rel);
}

VmBuiltinHandler builtin_handler(BuiltinId id) noexcept {
    return g_handlers[builtins::index(id)].load(std::memory_order_acquire);
}

Intrinsic builtin_intrinsic(BuiltinId id) noexcept {
    return g_intrinsics[builtins::index(id)].load(std::memory_order_acquire);
}

std::uint64_t builtin_table_version() noexcept { return g_version.load(std::memory_order_acquire); }

}  // namespace orlith::vm
