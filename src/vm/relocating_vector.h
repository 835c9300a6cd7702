// A growable array for element types that may be moved in memory as plain
// bytes: the machine's values are a tag and a payload, and a heap object's
// reference count lives in the object, not in the value, so a value that
// changes address needs no fix-up.
//
// Growth therefore goes through realloc. A large block is grown by the C
// library remapping its pages, so neither the elements are copied nor are
// the old and the new block held at once, which a copy-and-free growth pays
// for at every doubling (the largest arrays and maps would need both blocks
// resident). The interface follows std::vector's where the machine uses it;
// as there, a failed allocation throws std::bad_alloc (std::length_error
// for a length no block can hold) and changes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orlith::vm {

// Opted into by each type stored in a RelocatingVector: true when moving an
// object to another address and forgetting the old one is the same as
// copying its bytes.
template <class T>
inline constexpr bool kTriviallyRelocatable = std::is_trivially_copyable_v<T>;

template <class T>
class RelocatingVector {
    static_assert(kTriviallyRelocatable<T>, "elements are moved as bytes");
    static_assert(alignof(T) <= alignof(std::max_align_t), "realloc gives no stricter alignment");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    RelocatingVector() noexcept = default;
    RelocatingVector(std::initializer_list<T> init) { append_copies(init.begin(), init.end()); }
    // Takes over the elements of `from` (moved one by one: its block stays
    // the vector's).
    RelocatingVector(std::vector<T>&& from) {
        reserve(from.size());
        for (T& v : from) ::new (data_ + size_++) T(std::move(v));
        from.clear();
    }
    RelocatingVector(const RelocatingVector& other) { append_copies(other.begin(), other.end()); }
    RelocatingVector(RelocatingVector&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    RelocatingVector& operator=(const RelocatingVector& other) {
        if (this != &other) {
            RelocatingVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RelocatingVector& operator=(RelocatingVector&& other) noexcept {
        RelocatingVector old(std::move(other));
        swap(old);
        return *this;
    }
    ~RelocatingVector() {
        destroy(data_, data_ + size_);
        std::free(static_cast<void*>(data_));
    }

    void swap(RelocatingVector& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    size_type size() const noexcept { return size_; }
    size_type capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    static constexpr size_type max_size() noexcept {
        return std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T);
    }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    T& operator[](size_type i) noexcept { return data_[i]; }
    const T& operator[](size_type i) const noexcept { return data_[i]; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    T& front() noexcept { return data_[0]; }
    const T& front() const noexcept { return data_[0]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }

    // Room for `n` elements in all, without moving them again until then.
    void reserve(size_type n) {
        if (n > capacity_) reallocate(n);
    }
    // The argument may be an element of this vector: the new element is made
    // before the block can move.
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) [[unlikely]] {
            return grow_and_emplace_back(std::forward<Args>(args)...);
        }
        return *::new (data_ + size_++) T(std::forward<Args>(args)...);
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    void pop_back() noexcept { data_[--size_].~T(); }

    // Inserts `v` before `pos`; the elements from there on move up by one.
    T* insert(const T* pos, T v) {
        const size_type at = static_cast<size_type>(pos - data_);
        if (size_ == capacity_) reallocate(grown(size_ + 1));
        T* slot = data_ + at;
        std::memmove(static_cast<void*>(slot + 1), static_cast<const void*>(slot), (size_ - at) * sizeof(T));
        ::new (slot) T(std::move(v));
        ++size_;
        return slot;
    }
    T* erase(const T* pos) noexcept { return erase(pos, pos + 1); }
    // Removes [first, last); the elements after it move down, keeping their
    // order.
    T* erase(const T* first, const T* last) noexcept {
        T* from = data_ + (first - data_);
        const auto n = static_cast<size_type>(last - first);
        if (n == 0) return from;
        destroy(from, from + n);
        T* rest = from + n;
        std::memmove(static_cast<void*>(from), static_cast<const void*>(rest),
                     static_cast<size_type>(data_ + size_ - rest) * sizeof(T));
        size_ -= n;
        return from;
    }
    void clear() noexcept {
        const size_type n = std::exchange(size_, 0);
        destroy(data_, data_ + n);
    }
    // Grows with default-made elements, or drops the elements past `n`.
    void resize(size_type n) {
        if (n <= size_) {
            erase(data_ + n, data_ + size_);
            return;
        }
        reserve(n);
        while (size_ < n) ::new (data_ + size_++) T();
    }
    void resize(size_type n, const T& fill) {
        if (n <= size_) {
            erase(data_ + n, data_ + size_);
            return;
        }
        T copy(fill);  // `fill` may be an element that reserving moves
        reserve(n);
        while (size_ < n) ::new (data_ + size_++) T(copy);
    }
    void assign(size_type n, const T& fill) {
        T copy(fill);
        clear();
        resize(n, copy);
    }

private:
    static void destroy(T* first, T* last) noexcept {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (; first != last; ++first) first->~T();
        }
    }

    // Out of line, so that appending stays small where it is inlined (the
    // machine's run loop).
    template <class... Args>
    [[gnu::noinline]] T& grow_and_emplace_back(Args&&... args) {
        T made(std::forward<Args>(args)...);
        reallocate(grown(size_ + 1));
        return *::new (data_ + size_++) T(std::move(made));
    }

    template <class It>
    void append_copies(It first, It last) {
        reserve(static_cast<size_type>(last - first));
        for (; first != last; ++first) ::new (data_ + size_++) T(*first);
    }

    // The capacity for at least `need` elements: doubling, from a few.
    size_type grown(size_type need) const {
        if (need > max_size()) throw std::length_error("RelocatingVector too long");
        const size_type doubled = capacity_ > max_size() / 2 ? max_size() : capacity_ * 2;
        return std::max({need, doubled, size_type{4}});
    }

    [[gnu::noinline]] void reallocate(size_type capacity) {
        if (capacity > max_size()) throw std::length_error("RelocatingVector too long");
        void* p = std::realloc(static_cast<void*>(data_), capacity * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;
};

}  // namespace orlith::vm
