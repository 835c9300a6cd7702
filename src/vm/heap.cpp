// Allocation and release of the heap objects behind VmValue.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "vm/value.h"

namespace orlith {
namespace {

// The C allocator, so that a String's block can be grown with realloc.
void* allocate(std::size_t bytes) {
    // Turning a null result into std::bad_alloc means each placement-new below always gets a real
    // block, and a refused allocation reaches the caller as an exception rather than as a null
    // object.
    void* p = std::malloc(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void deallocate(void* p) noexcept { std::free(p); }

// Objects whose count reached zero while another object was being freed
// wait here, linked through their dead count field, so freeing a long chain
// of nested values is a loop rather than a recursion. Trivially destructible,
// so a thread-local of it costs no initialisation guard.
struct FreeQueue {
    // Top of a last-in, first-out list of objects waiting to be freed; draining is set while a
    // loop further up this thread's stack is already emptying the list.
    VmObject* head = nullptr;
    bool draining = false;
};
thread_local FreeQueue t_free_queue;

void destroy_values(VmValue* values, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) values[i].~VmValue();
}

}  // namespace

namespace vm::detail {

void free_object(VmObject* obj) noexcept {
    FreeQueue& q = t_free_queue;
    // The count has reached zero and is never read again, so its storage is reused as the link to
    // the previous head.
    obj->refs_ = reinterpret_cast<std::uintptr_t>(q.head);
    q.head = obj;
    // When a destructor run by the loop below releases a nested value, that value is only queued
    // here and the outer loop frees it on a later round, so the stack depth stays constant however
    // deep the nesting.
    if (q.draining) return;
    q.draining = true;
    while (q.head != nullptr) {
        VmObject* dead = q.head;
        q.head = reinterpret_cast<VmObject*>(dead->refs_);
        switch (dead->kind()) {
            case 2: static_cast<VmString*>(dead)->~VmString(); break;
            case 7: {
                auto* s = static_cast<VmStructInstance*>(dead);
                // The field values sit in the block after the header and are not members, so they
                // are destroyed explicitly before the header's own destructor runs.
                destroy_values(s->values(), s->field_count());
                s->~VmStructInstance();
                break;
            }
            case 8: static_cast<VmArray*>(dead)->~VmArray(); break;
            case 9: {
                auto* t = static_cast<VmTuple*>(dead);
                // make_tuple placed the elements directly after the header, so this is where their
                // destruction starts.
                destroy_values(reinterpret_cast<VmValue*>(t + 1), t->size());
                t->~VmTuple();
                break;
            }
            case 10: static_cast<VmMap*>(dead)->~VmMap(); break;
            case 11: static_cast<VmStructType*>(dead)->~VmStructType(); break;
            // Any other kind gets no destructor call; only its memory is released below.
            default: break;
        }
        deallocate(dead);
    }
    q.draining = false;
}

}  // namespace vm::detail

namespace {

// Eight bytes at a time: strings are built often, and most are ASCII.
bool all_ascii(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // Each 0x80 byte of the mask tests the high bit of one byte. memcpy reads the eight bytes
        // without needing them to be aligned.
        if (word & 0x8080808080808080ULL) return false;
    }
    // The remaining bytes are checked one at a time; for a 13-byte text, that is one word followed
    // by five single bytes.
    for (; n > 0; ++p, --n) {
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    }
    return true;
}

}  // namespace

VmValue VmValue::join(std::string_view a, std::string_view b, bool ascii) {
    // The header and the text share one block, with the text directly after the header, which is
    // what lets appended grow the block with realloc.
    void* mem = allocate(sizeof(VmString) + a.size() + b.size());
    auto* s = new (mem) VmString(a.size() + b.size(), ascii);
    char* data = const_cast<char*>(s->data());
    // The guards skip memcpy for empty views, whose data pointer may be null.
    if (!a.empty()) std::memcpy(data, a.data(), a.size());
    if (!b.empty()) std::memcpy(data + a.size(), b.data(), b.size());
    return VmValue(VmTag::String, s);
}

VmString* VmValue::appended(VmString* s, const VmString& tail) noexcept {
    const std::size_t size = s->size();
    const std::size_t extra = tail.size();
    // Refuses any result within a quarter of the size_t range, so std::bit_ceil below cannot
    // overflow.
    if (extra > std::numeric_limits<std::size_t>::max() / 4 - size) return nullptr;
    // Example: a string of 5 bytes with no spare room that gains 3 bytes has room 5, so it is
    // reallocated to 8 bytes. A later gain of 2 bytes gives room bit_ceil(8) = 8 < 10, so it grows
    // again to 16.
    const std::size_t room = s->spare_ ? std::bit_ceil(size) : size;
    if (size + extra > room) {
        void* grown = std::realloc(s, sizeof(VmString) + std::bit_ceil(size + extra));
        if (grown == nullptr) return nullptr;
        s = static_cast<VmString*>(grown);
        s->spare_ = true;
    }
    if (extra != 0) std::memcpy(reinterpret_cast<char*>(s + 1) + size, tail.data(), extra);
    s->size_ = size + extra;
    // The result stays ASCII only if both parts were.
    s->ascii_ = s->ascii_ && tail.is_ascii();
    s->cursor_.appended(size);
    return s;
}

bool VmValue::append_in_place(VmValue& owner, VmValue& alias, const VmString& tail) noexcept {
    VmString* s = appended(static_cast<VmString*>(owner.u_.obj), tail);
    if (s == nullptr) return false;
    // This drops one reference only after the append has succeeded. On failure, the owner and the
    // alias are both left exactly as they were.
    s->release();  // the alias's reference; the owner's remains
    owner.u_.obj = s;
    alias.tag_ = VmTag::Unit;
    alias.u_.i = 0;
    return true;
}

// No reference count changes here; the caller's value is the string's only holder.
bool VmValue::append_to_sole(VmValue& text, const VmString& tail) noexcept {
    VmString* s = appended(static_cast<VmString*>(text.u_.obj), tail);
    if (s == nullptr) return false;
    text.u_.obj = s;
    return true;
}

VmValue VmValue::make_string(std::string_view text) { return join(text, {}, all_ascii(text)); }

VmValue VmValue::concat(std::string_view a, std::string_view b) {
    return join(a, b, all_ascii(a) && all_ascii(b));
}

VmValue VmValue::concat(const VmString& a, const VmString& b) {
    // Both texts were checked when they were made.
    return join(a.view(), b.view(), a.is_ascii() && b.is_ascii());
}

VmValue VmValue::make_array(VmValueList items) {
    void* mem = allocate(sizeof(VmArray));
    return VmValue(VmTag::Array, new (mem) VmArray(std::move(items)));
}

VmValue VmValue::make_map() { return make_map(VmMapEntryList()); }

VmValue VmValue::make_map(VmMapEntryList entries) {
    void* mem = allocate(sizeof(VmMap));
    try {
        // If the VmMap constructor throws, the raw block is freed and the exception is passed on.
        return VmValue(VmTag::Map, new (mem) VmMap(std::move(entries)));
    } catch (...) {
        deallocate(mem);
        throw;
    }
}

VmValue VmValue::make_tuple(std::span<VmValue> elements) {
    void* mem = allocate(sizeof(VmTuple) + elements.size() * sizeof(VmValue));
    auto* t = new (mem) VmTuple(elements.size());
    auto* slots = reinterpret_cast<VmValue*>(t + 1);
    // Each element is moved out of the caller's span, which is left holding moved-from values.
    for (std::size_t i = 0; i < elements.size(); ++i) new (slots + i) VmValue(std::move(elements[i]));
    return VmValue(VmTag::Tuple, t);
}

VmValue VmValue::make_tuple(std::vector<VmValue> elements) { return make_tuple(std::span<VmValue>(elements)); }

VmValue VmValue::make_struct(const VmRef<VmStructType>& type, std::span<VmValue> values) {
    const std::size_t n = type->field_count();
    void* mem = allocate(sizeof(VmStructInstance) + n * sizeof(VmValue));
    auto* s = new (mem) VmStructInstance(type);
    VmValue* slots = s->values();
    for (std::size_t i = 0; i < n; ++i) {
        // Missing trailing values become default VmValues, and any values beyond the type's field
        // count are ignored.
        if (i < values.size()) {
            new (slots + i) VmValue(std::move(values[i]));
        } else {
            new (slots + i) VmValue();
        }
    }
    return VmValue(VmTag::Struct, s);
}

VmValue VmValue::make_struct(std::string_view name, std::vector<std::pair<std::string, VmValue>> fields) {
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const auto& f : fields) names.push_back(f.first);
    VmRef<VmStructType> type = VmStructType::create(std::string(name), names);
    std::vector<VmValue> values(type->field_count());
    // Repeated names share one index, so the later value wins: with fields a, b, a, slot 0 holds
    // the second a's value.
    for (auto& f : fields) values[static_cast<std::size_t>(type->field_index(f.first))] = std::move(f.second);
    return make_struct(type, values);
}

VmRef<VmStructType> VmStructType::create(std::string name, const std::vector<std::string>& fields) {
    std::vector<std::string> distinct;
    distinct.reserve(fields.size());
    for (const std::string& f : fields) {
        bool seen = false;
        // Every name is compared against all the names kept so far, so the first occurrence keeps
        // its position and later repeats are dropped.
        for (const std::string& d : distinct) seen = seen || d == f;
        if (!seen) distinct.push_back(f);
    }
    void* mem = allocate(sizeof(VmStructType));
    return VmRef<VmStructType>::adopt(new (mem) VmStructType(std::move(name), std::move(distinct)));
}

// A linear search in declaration order, returning -1 when the name is absent.
std::ptrdiff_t VmStructType::field_index(std::string_view field) const noexcept {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] == field) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

VmValue* VmStructInstance::find_field(std::string_view field) noexcept {
    const std::ptrdiff_t i = type_->field_index(field);
    // Returns null for an unknown field; otherwise returns the matching slot in the value array
    // that follows the instance header.
    return i < 0 ? nullptr : values() + i;
}

const VmValue* VmStructInstance::find_field(std::string_view field) const noexcept {
    const std::ptrdiff_t i = type_->field_index(field);
    return i < 0 ? nullptr : values() + i;
}

}  // namespace orlith
