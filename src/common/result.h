// Result<T, E>: a value or an error, returned across subsystem boundaries
// instead of throwing. E defaults to a message string.
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace orlith {

// Tags a value as an error so Result's constructors can tell it from a success value, even when T
// and E are the same type.
template <typename E>
struct Err {
    E error;
};

// Makes an error for any Result whose error type can be built from `e`.
template <typename E>
Err<std::decay_t<E>> err(E&& e) {
    return Err<std::decay_t<E>>{std::forward<E>(e)};
}
// A C string argument yields Err<std::string>, the default error type, rather than Err<const
// char*>.
inline Err<std::string> err(const char* e) { return Err<std::string>{std::string(e)}; }

template <typename T, typename E = std::string>
class [[nodiscard]] Result {
public:
    // Implicit, so a function returning Result<T> can return a plain T.
    Result(const T& value) : v_(std::in_place_index<0>, value) {}
    Result(T&& value) : v_(std::in_place_index<0>, std::move(value)) {}
    // Enabled only when E can be built from E2, so one Err converts into any Result whose error
    // type accepts it.
    template <typename E2, typename = std::enable_if_t<std::is_constructible_v<E, E2&&>>>
    Result(Err<E2>&& e) : v_(std::in_place_index<1>, E(std::move(e.error))) {}
    template <typename E2, typename = std::enable_if_t<std::is_constructible_v<E, const E2&>>>
    Result(const Err<E2>& e) : v_(std::in_place_index<1>, E(e.error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // On an error, the assert fires in debug builds; with NDEBUG, std::get throws
    // std::bad_variant_access instead.
    T& value() & { assert(ok()); return std::get<0>(v_); }
    const T& value() const& { assert(ok()); return std::get<0>(v_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
    E& error() & { assert(!ok()); return std::get<1>(v_); }
    const E& error() const& { assert(!ok()); return std::get<1>(v_); }
    E&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    // Index 0 holds the value and index 1 the error; in_place_index keeps the two apart when T and
    // E are the same type.
    std::variant<T, E> v_;
};

// Result<void, E>: success carries nothing.
struct Ok {};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    // A default-built Result<void> is a success.
    Result() = default;
    Result(Ok) {}
    template <typename E2, typename = std::enable_if_t<std::is_constructible_v<E, E2&&>>>
    Result(Err<E2>&& e) : err_(true), e_(std::move(e.error)) {}
    template <typename E2, typename = std::enable_if_t<std::is_constructible_v<E, const E2&>>>
    Result(const Err<E2>& e) : err_(true), e_(e.error) {}

    bool ok() const { return !err_; }
    explicit operator bool() const { return ok(); }
    const E& error() const& { assert(err_); return e_; }
    E&& error() && { assert(err_); return std::move(e_); }

private:
    bool err_ = false;
    // Default-built, so E needs a default constructor; error() reads it only when err_ is set.
    E e_{};
};

}  // namespace orlith
