// IntrusiveRef<T>: an owning pointer to an object that counts its own
// references (T::retain and T::release, the last release freeing it). Both
// engines' heap objects are held this way.
#pragma once

#include <utility>

namespace orlith {

template <typename T>
class IntrusiveRef {
public:
    IntrusiveRef() noexcept = default;
    // Takes over one reference that the caller already holds (a new object
    // starts with one).
    static IntrusiveRef adopt(T* p) noexcept {
        IntrusiveRef r;
        r.p_ = p;
        return r;
    }
    IntrusiveRef(const IntrusiveRef& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    IntrusiveRef(IntrusiveRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    IntrusiveRef& operator=(IntrusiveRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~IntrusiveRef() {
        if (p_) p_->release();
    }
    T* get() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace orlith
