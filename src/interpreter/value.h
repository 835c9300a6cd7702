// Value: the tree-walking interpreter's runtime value, a 16-byte tagged
// union, and the heap objects behind its shared and text variants.
//
// Int, Float, Bool, Unit and Null live in the value itself. Every other
// variant points to a heap object with an intrusive, non-atomic reference
// count: an interpreter and its values belong to one thread. Strings and
// tuples are immutable once built, so sharing one buffer behaves exactly like
// copying it; functions, struct definitions and built-in names never change;
// structs, arrays and maps are shared and mutable through every holder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builtins/builtins.h"
#include "common/intrusive_ref.h"
#include "common/ordered_table.h"
#include "interpreter/symbols.h"
#include "lexer/span.h"
#include "runtime/char_cursor.h"

namespace orlith {

// The thirteen variants, in their fixed order.
enum class ValueKind : std::uint8_t {
    Int,
    Float,
    Bool,
    String,
    Unit,
    Null,
    Function,
    BuiltinFunction,
    Struct,
    StructDef,
    Array,
    Tuple,
    Map,
};

class Value;
class HeapObject;

namespace interpreter::detail {
// Frees an object whose count reached zero. Children released on the way are
// queued and freed in a loop, so a long chain never deepens the C++ stack.
void free_object(HeapObject* obj) noexcept;
}  // namespace interpreter::detail

class HeapObject {
public:
    HeapObject(const HeapObject&) = delete;
    HeapObject& operator=(const HeapObject&) = delete;
    virtual ~HeapObject() = default;

    void retain() noexcept { ++refs_; }
    void release() noexcept {
        if (--refs_ == 0) interpreter::detail::free_object(this);
    }
    // Whether one holder owns the object alone.
    bool unique() const noexcept { return refs_ == 1; }

protected:
    HeapObject() noexcept = default;

private:
    friend void interpreter::detail::free_object(HeapObject*) noexcept;
    // The count while alive; once the count reaches zero it links the object
    // into the queue of objects waiting to be freed, so freeing needs no
    // memory (it runs when memory has been refused too).
    std::uintptr_t refs_ = 1;
};

// Owning pointer to a heap object.
template <typename T>
using Ref = IntrusiveRef<T>;

class StringObject;
class FnValue;
class BuiltinObject;
class StructInstance;
class StructDefValue;
class ArrayObject;
class TupleObject;
class MapObject;

class Value {
public:
    Value() noexcept : kind_(ValueKind::Unit) { u_.i = 0; }

    static Value make_int(std::int64_t v) noexcept {
        Value r(ValueKind::Int);
        r.u_.i = v;
        return r;
    }
    static Value make_float(double v) noexcept {
        Value r(ValueKind::Float);
        r.u_.f = v;
        return r;
    }
    static Value make_bool(bool v) noexcept {
        Value r(ValueKind::Bool);
        r.u_.i = v ? 1 : 0;
        return r;
    }
    static Value unit() noexcept { return Value(); }
    static Value null() noexcept { return Value(ValueKind::Null); }
    static Value make_string(std::string text);
    static Value make_array(std::vector<Value> items = {});
    static Value make_tuple(std::vector<Value> items);
    // Pairs are taken as they are (callers merge equal keys).
    static Value make_map();
    // The built-in named `name`; a name outside the built-in list is kept
    // and calls of it give Int 0.
    static Value make_builtin(std::string_view name);
    // Takes over one reference of a heap object of the given kind.
    static Value adopt(ValueKind kind, HeapObject* obj) noexcept {
        Value r(kind);
        r.u_.obj = obj;
        return r;
    }

    Value(const Value& o) noexcept : u_(o.u_), kind_(o.kind_) {
        if (is_heap()) u_.obj->retain();
    }
    Value(Value&& o) noexcept : u_(o.u_), kind_(o.kind_) { o.kind_ = ValueKind::Unit; }
    Value& operator=(const Value& o) noexcept {
        Value old(o);
        swap(old);
        return *this;
    }
    // The old value is released last, so assigning a part of it is safe.
    Value& operator=(Value&& o) noexcept {
        Value old(std::move(o));
        swap(old);
        return *this;
    }
    ~Value() {
        if (is_heap()) u_.obj->release();
    }
    void swap(Value& o) noexcept {
        std::swap(u_, o.u_);
        std::swap(kind_, o.kind_);
    }

    ValueKind kind() const noexcept { return kind_; }
    bool is_heap() const noexcept { return (kHeapKinds >> static_cast<unsigned>(kind_)) & 1u; }
    bool is_int() const noexcept { return kind_ == ValueKind::Int; }
    bool is_float() const noexcept { return kind_ == ValueKind::Float; }
    bool is_bool() const noexcept { return kind_ == ValueKind::Bool; }
    bool is_string() const noexcept { return kind_ == ValueKind::String; }
    bool is_unit() const noexcept { return kind_ == ValueKind::Unit; }
    bool is_null() const noexcept { return kind_ == ValueKind::Null; }
    bool is_function() const noexcept { return kind_ == ValueKind::Function; }
    bool is_builtin() const noexcept { return kind_ == ValueKind::BuiltinFunction; }
    bool is_struct() const noexcept { return kind_ == ValueKind::Struct; }
    bool is_struct_def() const noexcept { return kind_ == ValueKind::StructDef; }
    bool is_array() const noexcept { return kind_ == ValueKind::Array; }
    bool is_tuple() const noexcept { return kind_ == ValueKind::Tuple; }
    bool is_map() const noexcept { return kind_ == ValueKind::Map; }

    std::int64_t as_int() const noexcept { return u_.i; }
    double as_float() const noexcept { return u_.f; }
    bool as_bool() const noexcept { return u_.i != 0; }
    const std::string& as_string() const noexcept;
    StringObject& string_object() const noexcept { return *reinterpret_cast<StringObject*>(u_.obj); }
    const FnValue& as_function() const noexcept { return *reinterpret_cast<const FnValue*>(u_.obj); }
    const BuiltinObject& as_builtin() const noexcept { return *reinterpret_cast<const BuiltinObject*>(u_.obj); }
    // Shared objects are mutable through any holder.
    StructInstance& as_struct() const noexcept { return *reinterpret_cast<StructInstance*>(u_.obj); }
    const StructDefValue& as_struct_def() const noexcept {
        return *reinterpret_cast<const StructDefValue*>(u_.obj);
    }
    std::vector<Value>& as_array() const noexcept;
    const std::vector<Value>& as_tuple() const noexcept;
    // The map's live pairs, in order (begin, end, size).
    const MapObject& as_map() const noexcept;
    MapObject& map_object() const noexcept { return *reinterpret_cast<MapObject*>(u_.obj); }
    const HeapObject* object() const noexcept { return is_heap() ? u_.obj : nullptr; }

    // The variant's name for messages: "Int", "Float", ... "Map".
    std::string_view type_name() const noexcept;
    // The value's text.
    std::string display() const;
    void append_display(std::string& out) const;
    // Structural equality.
    bool eq(const Value& other) const;

private:
    // String, Function, BuiltinFunction, Struct, StructDef, Array, Tuple, Map.
    static constexpr unsigned kHeapKinds = 0b1'1111'1100'1000u;
    explicit Value(ValueKind kind) noexcept : kind_(kind) { u_.i = 0; }

    union {
        std::int64_t i;
        double f;
        HeapObject* obj;
    } u_;
    ValueKind kind_;
};

// The type name of a variant.
std::string_view type_name(ValueKind kind) noexcept;

// A text. It is immutable while shared; a holder that owns it alone may
// extend it in place (what `s = s + t` does), since nobody can tell.
class StringObject final : public HeapObject {
public:
    explicit StringObject(std::string t) : text_(std::move(t)) {}
    const std::string& text() const noexcept { return text_; }
    // For a holder that owns the text alone.
    void append(std::string_view tail) {
        const std::size_t old_size = text_.size();
        text_ += tail;
        cursor_.appended(old_size);
    }

    // Character `index` (counting characters, not bytes), or nothing when
    // the text has no such character.
    std::optional<std::string_view> char_at(std::int64_t index) noexcept { return cursor_.char_at(text_, index); }

private:
    // Where indexing last found a character; see runtime/char_cursor.h. It
    // comes first to fill the padding after the header's fields.
    runtime::CharCursor cursor_;
    std::string text_;
};

class ArrayObject final : public HeapObject {
public:
    explicit ArrayObject(std::vector<Value> v) : items(std::move(v)) {}
    std::vector<Value> items;
};

class TupleObject final : public HeapObject {
public:
    explicit TupleObject(std::vector<Value> v) : items(std::move(v)) {}
    const std::vector<Value> items;
};

// How the map's table (common/ordered_table.h) hashes and compares the
// interpreter's keys; defined in value.cpp, where the look-ups are built.
struct MapKeys {
    using Value = orlith::Value;
    static bool is_int(const Value& v) noexcept { return v.is_int(); }
    static std::int64_t as_int(const Value& v) noexcept { return v.as_int(); }
    static bool hashable(const Value& key) noexcept;
    static std::uint64_t hash(const Value& key) noexcept;
    static bool same(const Value& a, const Value& b) { return a.eq(b); }
    static bool equal(const Value& a, const Value& b) { return a.eq(b); }
};

struct MapPair {
    Value key;
    Value value;
};

// A map: pairs in insertion order, keys compared with Value::eq. Keys of
// fixed equality (everything but aggregates and NaN) of a larger map are
// found through a hash index; removing a pair keeps the order of the others
// and costs O(1) on average. Walking the map gives the live pairs in order.
class MapObject final : public HeapObject {
public:
    using Table = ordered_table::Table<MapKeys, MapPair, std::vector<MapPair>>;

    std::size_t size() const noexcept { return table_.size(); }
    Table::Iterator begin() const noexcept { return table_.begin(); }
    Table::Iterator end() const noexcept { return table_.end(); }
    void reserve(std::size_t n) { table_.reserve(n); }

    // The value of the pair whose key equals `key`, or null.
    Value* find(const Value& key);
    // Replaces the value of an equal key, or appends a new pair.
    void set(Value key, Value value);
    // Removes the pair of an equal key, keeping the order of the others, and
    // gives its value; none when there is no such key.
    std::optional<Value> remove(const Value& key);
    void clear() noexcept { table_.clear(); }

private:
    Table table_;
};

class BuiltinObject final : public HeapObject {
public:
    BuiltinObject(std::string n, std::optional<BuiltinId> i) : name(std::move(n)), id(i) {}
    const std::string name;
    const std::optional<BuiltinId> id;  // none for a name outside the list
};

namespace interpreter {
struct FunctionCode;
}

// A user function as a value: its name, parameter names and prepared body.
// The body belongs to the code the interpreter prepared from the program,
// which the value keeps alive.
class FnValue final : public HeapObject {
public:
    // No struct: the first parameter takes no struct, or there is none.
    static constexpr Symbol kNoReceiver = ~Symbol{0};

    FnValue(std::string n, std::vector<std::string> p, std::shared_ptr<const interpreter::FunctionCode> c, Span s,
            Symbol r = kNoReceiver, std::string o = {})
        : name(std::move(n)),
          params(std::move(p)),
          code(std::move(c)),
          body_span(s),
          receiver(r),
          origin(std::move(o)) {}
    const std::string name;
    const std::vector<std::string> params;
    const std::shared_ptr<const interpreter::FunctionCode> code;
    const Span body_span;
    // The struct the first parameter is declared as, which a method call on
    // such a struct takes before a field of the method's name.
    const Symbol receiver;
    const std::string origin;  // the Item::origin of the declaration
};

// A struct definition: its name and field names in declaration order.
class StructDefValue final : public HeapObject {
public:
    StructDefValue(std::string n, std::vector<std::string> f);
    const std::string name;
    const std::vector<std::string> fields;
    const Symbol name_symbol;
    const std::vector<Symbol> field_symbols;

    // The position of a field, or -1.
    std::ptrdiff_t field_index(Symbol field) const noexcept {
        for (std::size_t i = 0; i < field_symbols.size(); ++i) {
            if (field_symbols[i] == field) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
};

// A struct object: its definition and one value per field, in the
// definition's order (which is also the order of its text).
class StructInstance final : public HeapObject {
public:
    StructInstance(Ref<StructDefValue> d, std::vector<Value> v) : def(std::move(d)), values(std::move(v)) {}
    const Ref<StructDefValue> def;
    std::vector<Value> values;

    const std::string& name() const noexcept { return def->name; }
    Value* field(Symbol name) noexcept {
        const std::ptrdiff_t i = def->field_index(name);
        return i < 0 ? nullptr : &values[static_cast<std::size_t>(i)];
    }
};

inline const std::string& Value::as_string() const noexcept {
    return reinterpret_cast<const StringObject*>(u_.obj)->text();
}
inline std::vector<Value>& Value::as_array() const noexcept { return reinterpret_cast<ArrayObject*>(u_.obj)->items; }
inline const std::vector<Value>& Value::as_tuple() const noexcept {
    return reinterpret_cast<const TupleObject*>(u_.obj)->items;
}
inline const MapObject& Value::as_map() const noexcept { return *reinterpret_cast<const MapObject*>(u_.obj); }

inline Value Value::make_string(std::string text) {
    return adopt(ValueKind::String, new StringObject(std::move(text)));
}
inline Value Value::make_array(std::vector<Value> items) {
    return adopt(ValueKind::Array, new ArrayObject(std::move(items)));
}
inline Value Value::make_tuple(std::vector<Value> items) {
    return adopt(ValueKind::Tuple, new TupleObject(std::move(items)));
}
inline Value Value::make_map() {
    return adopt(ValueKind::Map, new MapObject());
}

// RuntimeError: the interpreter's error, with the position it is attributed
// to when there is one.
struct RuntimeError {
    std::optional<Span> span;
    std::string message;
    // The Item::origin of the function or top-level statement the span lies
    // in, set as the error leaves it; none until then.
    std::optional<std::string> origin = std::nullopt;

    // "Runtime error at {line}:{column}: {message}" or "Runtime error: {message}";
    // a position in another file than the one given is preceded by the
    // file's name: "In '{path}': Runtime error at ...".
    std::string to_string() const;
    bool operator==(const RuntimeError&) const = default;
};

// The text of RuntimeError::to_string() in parts, made without allocating:
// the report of a failure of memory cannot wait for memory. Views into the
// error and into itself.
class RuntimeErrorParts {
public:
    explicit RuntimeErrorParts(const RuntimeError& error) noexcept;
    RuntimeErrorParts(const RuntimeErrorParts&) = delete;
    RuntimeErrorParts& operator=(const RuntimeErrorParts&) = delete;
    std::span<const std::string_view> parts() const noexcept { return {parts_.data(), count_}; }

private:
    std::array<std::string_view, 12> parts_{};
    std::size_t count_ = 0;
    char line_[24] = {};
    char column_[24] = {};
};

}  // namespace orlith
