// A table of 32-bit slots that starts zeroed: a map's hash index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace orlith {

// Made with calloc, so a large table is fresh pages the system hands out
// zeroed rather than memory cleared by hand, and touched only where slots
// are filled. reset() frees the old table first, so the two are never held
// at once; a map that must keep its old index when the new one is refused
// makes the new one in a table of its own and swaps.
class SlotTable {
public:
    SlotTable() noexcept = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;
    ~SlotTable() { std::free(slots_); }

    std::size_t size() const noexcept { return size_; }
    std::uint32_t& operator[](std::size_t i) noexcept { return slots_[i]; }
    std::uint32_t operator[](std::size_t i) const noexcept { return slots_[i]; }

    // `n` zeroed slots, in place of the old ones. Throws std::bad_alloc,
    // leaving the table empty, when there is no memory for them.
    void reset(std::size_t n) {
        if (n == size_) {
            if (n != 0) std::memset(slots_, 0, n * sizeof(std::uint32_t));
            return;
        }
        release();
        void* p = std::calloc(n, sizeof(std::uint32_t));
        if (p == nullptr) throw std::bad_alloc();
        slots_ = static_cast<std::uint32_t*>(p);
        size_ = n;
    }
    // Every slot zeroed again.
    void clear() noexcept {
        if (size_ != 0) std::memset(slots_, 0, size_ * sizeof(std::uint32_t));
    }
    void swap(SlotTable& other) noexcept {
        std::swap(slots_, other.slots_);
        std::swap(size_, other.size_);
    }
    // No slots.
    void release() noexcept {
        std::free(slots_);
        slots_ = nullptr;
        size_ = 0;
    }

private:
    std::uint32_t* slots_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace orlith
