#include "runtime/text_hash.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "common/key_hash.h"
#include "platform/random_source.h"

namespace orlith::runtime {
namespace {

siphash::Key draw_key() noexcept {
    siphash::Key key;
    if (platform::system_random(&key, sizeof key)) return key;
    // No random source (a sandbox that refuses it): the clock, the thread
    // and where the system placed this process's stack and code, which
    // still differ from run to run.
    int on_stack = 0;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    key.k0 = key_hash::mix(now ^ reinterpret_cast<std::uintptr_t>(&on_stack)) ^ wall;
    key.k1 = key_hash::mix(wall + reinterpret_cast<std::uintptr_t>(&draw_key) +
                           std::hash<std::thread::id>{}(std::this_thread::get_id()));
    return key;
}

}  // namespace

const siphash::Key& text_hash_key() noexcept {
    static const siphash::Key key = draw_key();
    return key;
}

std::uint64_t hash_text(std::string_view text) noexcept {
    return siphash::hash(text_hash_key(), text.data(), text.size());
}

}  // namespace orlith::runtime
