// VmValue: the machine's 16-byte tagged value, and the heap objects it shares.
//
// Int, Float, Bool, Unit, Null and Function live in the value itself. String,
// Tuple, Struct, Array and Map point to a heap object with an intrusive,
// non-atomic reference count: a machine and its values belong to one thread
// (values that cross threads are rebuilt on the other side, never shared).
// Strings and tuples are immutable once built, so sharing one buffer behaves
// exactly like copying it; structs, arrays and maps are shared and mutable
// through every holder, as the language defines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/intrusive_ref.h"
#include "runtime/char_cursor.h"
#include "vm/relocating_vector.h"
#include "common/ordered_table.h"

namespace orlith {

// The eleven variants; the numbers are fixed and order every table.
enum class VmTag : std::uint8_t {
    Int = 0,
    Float = 1,
    String = 2,
    Bool = 3,
    Unit = 4,
    Null = 5,
    Function = 6,
    Struct = 7,
    Array = 8,
    Tuple = 9,
    Map = 10,
};

class VmObject;
class VmString;
class VmArray;
class VmMap;
class VmTuple;
class VmStructInstance;
class VmStructType;

namespace vm::detail {
// Frees an object whose count reached zero. Children released on the way are
// queued and freed in a loop, so a long chain never deepens the C++ stack.
void free_object(VmObject* obj) noexcept;
}  // namespace vm::detail

// Header of every heap object.
class VmObject {
public:
    VmObject(const VmObject&) = delete;
    VmObject& operator=(const VmObject&) = delete;

    void retain() noexcept { ++refs_; }
    void release() noexcept {
        if (--refs_ == 0) vm::detail::free_object(this);
    }
    std::uintptr_t ref_count() const noexcept { return refs_; }
    std::uint8_t kind() const noexcept { return kind_; }

protected:
    explicit VmObject(std::uint8_t kind) noexcept : refs_(1), kind_(kind) {}
    ~VmObject() = default;

private:
    friend void vm::detail::free_object(VmObject*) noexcept;
    // The count while alive; once the count reaches zero it links the object
    // into the queue of objects waiting to be freed.
    std::uintptr_t refs_;
    std::uint8_t kind_;
};

// Intrusive owning pointer to a heap object.
template <typename T>
using VmRef = IntrusiveRef<T>;

class VmValue;
struct VmMapEntry;

// A value is a tag and a payload; what it refers to does not know where the
// value is kept, so values may move as bytes.
template <>
inline constexpr bool vm::kTriviallyRelocatable<VmValue> = true;
template <>
inline constexpr bool vm::kTriviallyRelocatable<VmMapEntry> = true;
using VmValueList = vm::RelocatingVector<VmValue>;
using VmMapEntryList = vm::RelocatingVector<VmMapEntry>;

class VmValue {
public:
    VmValue() noexcept : tag_(VmTag::Unit) { u_.i = 0; }

    static VmValue make_int(std::int64_t v) noexcept {
        VmValue r(VmTag::Int);
        r.u_.i = v;
        return r;
    }
    static VmValue make_float(double v) noexcept {
        VmValue r(VmTag::Float);
        r.u_.f = v;
        return r;
    }
    static VmValue make_bool(bool v) noexcept {
        VmValue r(VmTag::Bool);
        r.u_.i = v ? 1 : 0;
        return r;
    }
    static VmValue unit() noexcept { return VmValue(); }
    static VmValue null() noexcept { return VmValue(VmTag::Null); }
    // A function value: the index of its Function constant.
    static VmValue make_function(std::uint32_t constant_index) noexcept {
        VmValue r(VmTag::Function);
        r.u_.fn = constant_index;
        return r;
    }
    static VmValue make_string(std::string_view text);
    // The text of `a` followed by the text of `b`, built in one allocation.
    static VmValue concat(std::string_view a, std::string_view b);
    static VmValue concat(const VmString& a, const VmString& b);
    // The element list of the container the shared built-ins build an
    // Array's elements in.
    using List = VmValueList;
    static VmValue make_array(VmValueList items = {});
    // Two overloads rather than a default argument: VmMapEntry is not yet
    // complete here, and a default `{}` would need its destructor.
    static VmValue make_map();
    // The pairs as given. Look-ups find the first of equal keys (set() never
    // makes a second one).
    static VmValue make_map(VmMapEntryList entries);
    // The values are moved out of `elements`.
    static VmValue make_tuple(std::span<VmValue> elements);
    static VmValue make_tuple(std::vector<VmValue> elements);
    // A struct of `type`; `values` (moved from) holds one value per field of
    // the type, in the type's field order.
    static VmValue make_struct(const VmRef<VmStructType>& type, std::span<VmValue> values);
    // A struct from (name, value) pairs; a repeated name keeps its last value.
    static VmValue make_struct(std::string_view name, std::vector<std::pair<std::string, VmValue>> fields);

    VmValue(const VmValue& o) noexcept : u_(o.u_), tag_(o.tag_) {
        if (is_heap()) u_.obj->retain();
    }
    VmValue(VmValue&& o) noexcept : u_(o.u_), tag_(o.tag_) { o.tag_ = VmTag::Unit; }
    VmValue& operator=(const VmValue& o) noexcept {
        VmValue old(o);
        std::swap(u_, old.u_);
        std::swap(tag_, old.tag_);
        return *this;
    }
    // `o` is left Unit; the old value is released last, so assigning a part
    // of the old value (an element of an array being replaced) is safe.
    VmValue& operator=(VmValue&& o) noexcept {
        VmValue old(std::move(o));
        std::swap(u_, old.u_);
        std::swap(tag_, old.tag_);
        return *this;
    }
    ~VmValue() {
        if (is_heap()) u_.obj->release();
    }

    VmTag tag() const noexcept { return tag_; }
    bool is_heap() const noexcept { return (kHeapTags >> static_cast<unsigned>(tag_)) & 1u; }
    bool is_int() const noexcept { return tag_ == VmTag::Int; }
    bool is_float() const noexcept { return tag_ == VmTag::Float; }
    bool is_string() const noexcept { return tag_ == VmTag::String; }
    bool is_bool() const noexcept { return tag_ == VmTag::Bool; }
    bool is_unit() const noexcept { return tag_ == VmTag::Unit; }
    bool is_null() const noexcept { return tag_ == VmTag::Null; }
    bool is_function() const noexcept { return tag_ == VmTag::Function; }
    bool is_struct() const noexcept { return tag_ == VmTag::Struct; }
    bool is_array() const noexcept { return tag_ == VmTag::Array; }
    bool is_tuple() const noexcept { return tag_ == VmTag::Tuple; }
    bool is_map() const noexcept { return tag_ == VmTag::Map; }

    // Payload accessors; each requires the matching tag.
    std::int64_t as_int() const noexcept { return u_.i; }
    double as_float() const noexcept { return u_.f; }
    bool as_bool() const noexcept { return u_.i != 0; }
    std::uint32_t as_function() const noexcept { return u_.fn; }
    std::string_view as_string() const noexcept;
    const VmString& string_object() const noexcept { return *reinterpret_cast<const VmString*>(u_.obj); }
    // Shared objects are mutable through any holder, a const one included.
    VmArray& as_array() const noexcept { return *reinterpret_cast<VmArray*>(u_.obj); }
    VmMap& as_map() const noexcept { return *reinterpret_cast<VmMap*>(u_.obj); }
    VmStructInstance& as_struct() const noexcept { return *reinterpret_cast<VmStructInstance*>(u_.obj); }
    const VmTuple& as_tuple() const noexcept { return *reinterpret_cast<const VmTuple*>(u_.obj); }
    // The heap object of a String, Struct, Array, Tuple or Map.
    const VmObject* object() const noexcept { return is_heap() ? u_.obj : nullptr; }

    // "Int", "Float", "String", ... for messages.
    std::string_view type_name() const noexcept;
    static std::string_view type_name(VmTag tag) noexcept;

    // The display text: what printing and string conversion show.
    std::string display() const;
    void append_display(std::string& out) const;

    // The language's equality: different variants are never equal, floats by
    // IEEE rules, aggregates by content.
    bool equals(const VmValue& other) const;
    friend bool operator==(const VmValue& a, const VmValue& b) { return a.equals(b); }

private:
    friend class OrlithVM;

    // For the executor: overwrite a value that holds no reference.
    void overwrite_int(std::int64_t v) noexcept {
        u_.i = v;
        tag_ = VmTag::Int;
    }
    // An Int's number replaced; the tag stays.
    void overwrite_int_number(std::int64_t v) noexcept { u_.i = v; }
    void overwrite_float(double v) noexcept {
        u_.f = v;
        tag_ = VmTag::Float;
    }
    void overwrite_bool(bool v) noexcept {
        u_.i = v ? 1 : 0;
        tag_ = VmTag::Bool;
    }

    // A new String of `a` followed by `b`; `ascii` says whether both are.
    static VmValue join(std::string_view a, std::string_view b, bool ascii);
    // For `s = s + t` on a String that only the variable `owner` and the stack
    // copy `alias` refer to: appends `tail` to it in place (the block grows
    // to the next power of two when full), makes `owner` its only reference
    // and `alias` Unit. False, with nothing changed, when there is no memory.
    static bool append_in_place(VmValue& owner, VmValue& alias, const VmString& tail) noexcept;

    static constexpr unsigned kHeapTags = (1u << 2) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10);

    explicit VmValue(VmTag tag) noexcept : tag_(tag) { u_.i = 0; }
    // Wraps an object, taking over the caller's reference.
    VmValue(VmTag tag, VmObject* obj) noexcept : tag_(tag) { u_.obj = obj; }

    union Payload {
        std::int64_t i;  // also a Bool's flag, as 0 or 1 in the whole word
        double f;
        std::uint32_t fn;
        VmObject* obj;
    } u_;
    VmTag tag_;
};

static_assert(sizeof(VmValue) == 16, "VmValue must stay two words");

struct VmMapEntry {
    VmValue key;
    VmValue value;
};

// Immutable UTF-8 text, stored right after the header.
class VmString final : public VmObject {
public:
    std::string_view view() const noexcept { return {data(), size_}; }
    std::size_t size() const noexcept { return size_; }
    // True when every byte is below 0x80, so characters are bytes.
    bool is_ascii() const noexcept { return ascii_; }
    const char* data() const noexcept { return reinterpret_cast<const char*>(this + 1); }

    // Character `index` (counting characters, not bytes), or nothing when
    // the text has no such character.
    std::optional<std::string_view> char_at(std::int64_t index) const noexcept {
        if (!ascii_) return cursor_.char_at(view(), index);
        if (index < 0 || static_cast<std::uint64_t>(index) >= size_) return std::nullopt;
        return view().substr(static_cast<std::size_t>(index), 1);
    }
    std::size_t char_count() const noexcept { return ascii_ ? size_ : cursor_.count(view()); }

private:
    friend class VmValue;
    friend void vm::detail::free_object(VmObject*) noexcept;
    VmString(std::size_t size, bool ascii) noexcept : VmObject(2), ascii_(ascii), size_(size) {}
    // The flags and the cursor come first: they fill the padding after the
    // header's fields.
    bool ascii_;
    // The block has room for std::bit_ceil(size_) bytes of text: the string
    // was grown in place by its only owner (VmValue::append_in_place).
    bool spare_ = false;
    // Where indexing last found a character; see runtime/char_cursor.h.
    mutable runtime::CharCursor cursor_;
    std::size_t size_;
};

static_assert(sizeof(VmString) <= 32, "the cursor must not grow a string's header");

// Growable shared list.
class VmArray final : public VmObject {
public:
    VmValueList items;

private:
    friend class VmValue;
    friend void vm::detail::free_object(VmObject*) noexcept;
    explicit VmArray(VmValueList v) noexcept : VmObject(8), items(std::move(v)) {}
};

// How the map's table (common/ordered_table.h) hashes and compares the
// machine's keys; defined in map.cpp, where the table's look-ups are built.
struct VmMapKeys {
    using Value = VmValue;
    static bool is_int(const VmValue& v) noexcept { return v.is_int(); }
    static std::int64_t as_int(const VmValue& v) noexcept { return v.as_int(); }
    static bool hashable(const VmValue& key) noexcept;
    static std::uint64_t hash(const VmValue& key) noexcept;
    static bool same(const VmValue& a, const VmValue& b) noexcept;
    static bool equal(const VmValue& a, const VmValue& b) { return a.equals(b); }
};

// Shared map: key/value pairs in insertion order, look-ups take the first
// pair whose key is equal. Scalar keys (Int, Float, String, Bool, Unit,
// Null, Function) of a larger map are found through a hash index; aggregate
// keys (whose content can change) by scanning. Removing a pair keeps the
// order of the others and costs O(1) on average. Walking the map (begin,
// end) gives the live pairs in order.
class VmMap final : public VmObject {
public:
    using Table = ordered_table::Table<VmMapKeys, VmMapEntry, VmMapEntryList>;

    std::size_t size() const noexcept { return table_.size(); }
    Table::Iterator begin() const noexcept { return table_.begin(); }
    Table::Iterator end() const noexcept { return table_.end(); }
    void reserve(std::size_t n) { table_.reserve(n); }

    VmValue* find(const VmValue& key) noexcept;
    const VmValue* find(const VmValue& key) const noexcept;
    // Replaces the value of the first equal key, or appends the pair.
    void set(VmValue key, VmValue value);
    // Removes the first pair with an equal key and gives its value; none
    // (and no change) without one.
    std::optional<VmValue> remove(const VmValue& key);

private:
    friend class VmValue;
    friend void vm::detail::free_object(VmObject*) noexcept;
    // Throws std::bad_alloc when there is no room for the pairs' index.
    explicit VmMap(VmMapEntryList e) : VmObject(10), table_(std::move(e)) {}

    Table table_;
};

// Immutable list of values, stored right after the header.
class VmTuple final : public VmObject {
public:
    std::size_t size() const noexcept { return size_; }
    const VmValue& operator[](std::size_t i) const noexcept { return elements()[i]; }
    std::span<const VmValue> elements() const noexcept {
        return {reinterpret_cast<const VmValue*>(this + 1), size_};
    }
    const VmValue* begin() const noexcept { return elements().data(); }
    const VmValue* end() const noexcept { return elements().data() + size_; }

private:
    friend class VmValue;
    friend void vm::detail::free_object(VmObject*) noexcept;
    explicit VmTuple(std::size_t size) noexcept : VmObject(9), size_(size) {}
    std::size_t size_;
};

// A struct's name and its distinct field names, shared by its instances.
class VmStructType final : public VmObject {
public:
    // Repeated field names are kept once.
    static VmRef<VmStructType> create(std::string name, const std::vector<std::string>& fields);

    const std::string& name() const noexcept { return name_; }
    const std::vector<std::string>& fields() const noexcept { return fields_; }
    std::size_t field_count() const noexcept { return fields_.size(); }
    // Position of the field, or -1.
    std::ptrdiff_t field_index(std::string_view field) const noexcept;

private:
    friend void vm::detail::free_object(VmObject*) noexcept;
    VmStructType(std::string name, std::vector<std::string> fields) noexcept
        : VmObject(kKind), name_(std::move(name)), fields_(std::move(fields)) {}
    static constexpr std::uint8_t kKind = 11;
    std::string name_;
    std::vector<std::string> fields_;
};

// A struct value: its type and one value per field, stored after the header.
// Fields keep their declaration order, which is the order they print in.
class VmStructInstance final : public VmObject {
public:
    const VmStructType& type() const noexcept { return *type_; }
    const VmRef<VmStructType>& type_ref() const noexcept { return type_; }
    const std::string& name() const noexcept { return type_->name(); }
    std::size_t field_count() const noexcept { return type_->field_count(); }
    std::string_view field_name(std::size_t i) const noexcept { return type_->fields()[i]; }
    VmValue& field_value(std::size_t i) noexcept { return values()[i]; }
    const VmValue& field_value(std::size_t i) const noexcept { return values()[i]; }
    // The field's value, or null when the struct has no such field.
    VmValue* find_field(std::string_view field) noexcept;
    const VmValue* find_field(std::string_view field) const noexcept;

private:
    friend class VmValue;
    friend void vm::detail::free_object(VmObject*) noexcept;
    explicit VmStructInstance(VmRef<VmStructType> type) noexcept : VmObject(7), type_(std::move(type)) {}
    VmValue* values() noexcept { return reinterpret_cast<VmValue*>(this + 1); }
    const VmValue* values() const noexcept { return reinterpret_cast<const VmValue*>(this + 1); }
    VmRef<VmStructType> type_;
};

inline std::string_view VmValue::as_string() const noexcept { return string_object().view(); }

}  // namespace orlith
