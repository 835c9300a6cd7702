// Display, equality and lifetime of interpreter values.
#include "interpreter/value.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_set>

#include "ast/ast.h"
#include "common/float_text.h"
#include "common/key_hash.h"
#include "runtime/text_hash.h"

namespace orlith {

namespace interpreter::detail {

void free_object(HeapObject* obj) noexcept {
    // Objects whose count reaches zero while another one is being freed wait
    // in a queue linked through their dead count field, so freeing a long
    // chain is a loop, not a recursion, and allocates nothing. The
    // thread-locals are plain values: a thread-local with a destructor is
    // torn down after its storage on some C++ runtimes (mingw-w64's emulated
    // thread-locals), which corrupts the heap when threads end.
    thread_local HeapObject* head = nullptr;
    thread_local bool draining = false;
    // The count is zero at this point, so its field is reused as the link to the object queued
    // before it; pushing needs no allocation.
    obj->refs_ = reinterpret_cast<std::uintptr_t>(head);
    head = obj;
    // A call made while the loop below is running comes from a destructor releasing a child; it
    // only queues the object, and the outer loop frees it on a later turn.
    if (draining) return;
    draining = true;
    while (head != nullptr) {
        HeapObject* dead = head;
        // The link is read before the delete, because the delete ends the object and may push
        // released children onto head, which the next turn then takes.
        head = reinterpret_cast<HeapObject*>(dead->refs_);
        delete dead;
    }
    draining = false;
}

}  // namespace interpreter::detail

std::string_view type_name(ValueKind kind) noexcept {
    switch (kind) {
        case ValueKind::Int: return "Int";
        case ValueKind::Float: return "Float";
        case ValueKind::Bool: return "Bool";
        case ValueKind::String: return "String";
        case ValueKind::Unit: return "Unit";
        case ValueKind::Null: return "Null";
        case ValueKind::Function: return "Function";
        case ValueKind::BuiltinFunction: return "BuiltinFunction";
        case ValueKind::Struct: return "Struct";
        case ValueKind::StructDef: return "StructDef";
        case ValueKind::Array: return "Array";
        case ValueKind::Tuple: return "Tuple";
        case ValueKind::Map: return "Map";
    }
    // Reached only for a kind value outside the thirteen named ones.
    return "Unit";
}

std::string_view Value::type_name() const noexcept { return orlith::type_name(kind_); }

Value Value::make_builtin(std::string_view name) {
    return adopt(ValueKind::BuiltinFunction, new BuiltinObject(std::string(name), builtins::lookup(name)));
}

// Members are initialised in declaration order, so name and fields are already filled when
// name_symbol and the lambda read them; by then the parameters n and f have been moved from.
StructDefValue::StructDefValue(std::string n, std::vector<std::string> f)
    : name(std::move(n)), fields(std::move(f)), name_symbol(interpreter::intern(name)), field_symbols([this] {
          std::vector<Symbol> symbols;
          symbols.reserve(fields.size());
          for (const std::string& field : fields) symbols.push_back(interpreter::intern(field));
          return symbols;
      }()) {}

using key_hash::mix;

bool MapKeys::hashable(const Value& key) noexcept {
    switch (key.kind()) {
        case ValueKind::Struct:
        case ValueKind::Array:
        case ValueKind::Tuple:
        case ValueKind::Map: return false;
        // Aggregates report false, as does NaN, the one Float for which d == d fails.
        case ValueKind::Float: return key.as_float() == key.as_float();
        default: return true;
    }
}

// Equal keys hash alike (0.0 and -0.0 are equal, so a Float hashes by value);
// texts hash under the process's secret key (runtime/text_hash.h).
std::uint64_t MapKeys::hash(const Value& key) noexcept {
    // The kind in the top byte keeps kinds apart: Bool true hashes mix(1 ^ (2 << 56)) while Int 1
    // hashes mix(1). Int and String leave the tag out.
    const auto kind = static_cast<std::uint64_t>(key.kind()) << 56;
    switch (key.kind()) {
        case ValueKind::Int: return mix(static_cast<std::uint64_t>(key.as_int()));
        case ValueKind::Float: {
            // -0.0 == 0.0 holds, so both take the bits of +0.0 and hash alike, as the equal keys
            // they are.
            const double d = key.as_float() == 0.0 ? 0.0 : key.as_float();
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            return mix(bits ^ kind);
        }
        case ValueKind::Bool: return mix(static_cast<std::uint64_t>(key.as_bool()) ^ kind);
        case ValueKind::String: return runtime::hash_text(key.as_string());
        // Hashed by name only; Value::eq also compares the parameter names, so equal functions
        // still hash alike.
        case ValueKind::Function: return runtime::hash_text(key.as_function().name) ^ kind;
        case ValueKind::BuiltinFunction: return runtime::hash_text(key.as_builtin().name) ^ kind;
        case ValueKind::StructDef: return runtime::hash_text(key.as_struct_def().name) ^ kind;
        default: return mix(kind);  // Unit, Null
    }
}

Value* MapObject::find(const Value& key) { return table_.find(key); }

void MapObject::set(Value key, Value value) { table_.set(std::move(key), std::move(value)); }

std::optional<Value> MapObject::remove(const Value& key) { return table_.remove(key); }

std::string RuntimeError::to_string() const {
    // Only an error with a span gets the origin prefix; without one the text is just the message
    // after "Runtime error: ".
    if (span) {
        return origin_prefix(origin ? *origin : std::string_view()) + "Runtime error at " +
               std::to_string(span->line) + ":" + std::to_string(span->column) + ": " + message;
    }
    return "Runtime error: " + message;
}

RuntimeErrorParts::RuntimeErrorParts(const RuntimeError& error) noexcept {
    // add does no bounds check; it is called at most nine times (three origin parts, five for the
    // position, the message), within the twelve slots.
    const auto add = [this](std::string_view part) { parts_[count_++] = part; };
    if (error.span) {
        if (error.origin && !error.origin->empty()) {
            // origin_prefix's words.
            const std::string_view origin = *error.origin;
            add(origin.starts_with("std:") ? "In standard module '" : "In '");
            add(origin);
            add("': ");
        }
        add("Runtime error at ");
        // The digits are written into the object's own line_ and column_ arrays, so those parts
        // view this object and stay valid only while it lives; 24 chars hold the 20 digits of any
        // uint64.
        const auto number = [&](char (&buffer)[24], std::uint64_t value) {
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            add(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        };
        number(line_, error.span->line);
        add(":");
        number(column_, error.span->column);
        add(": ");
    } else {
        add("Runtime error: ");
    }
    add(error.message);
}

// ---------------------------------------------------------------- display

namespace {

// Nesting deeper than this shows a placeholder instead of recursing further,
// so a deep or cyclic value cannot exhaust the C++ stack.
constexpr std::size_t kMaxDisplayDepth = 1000;

// Appends a value's text to out; path_ holds the aggregate objects now being printed, from the
// outermost in, so a value that contains itself is caught.
class Printer {
public:
    explicit Printer(std::string& out) : out_(out) {}

    void print(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Int: {
                char buf[24];
                auto res = std::to_chars(buf, buf + sizeof buf, v.as_int());
                out_.append(buf, res.ptr);
                return;
            }
            case ValueKind::Float: append_float_text(out_, v.as_float()); return;
            case ValueKind::Bool: out_ += v.as_bool() ? "true" : "false"; return;
            // Texts go in without quotes at any depth: an array of the texts a and b shows as [a,
            // b].
            case ValueKind::String: out_ += v.as_string(); return;
            case ValueKind::Unit: out_ += "()"; return;
            case ValueKind::Null: out_ += "null"; return;
            case ValueKind::Function:
                out_ += "<function ";
                out_ += v.as_function().name;
                out_ += '>';
                return;
            case ValueKind::BuiltinFunction:
                out_ += "<builtin ";
                out_ += v.as_builtin().name;
                out_ += '>';
                return;
            case ValueKind::StructDef:
                out_ += "<struct ";
                out_ += v.as_struct_def().name;
                out_ += '>';
                return;
            case ValueKind::Struct:
            case ValueKind::Array:
            case ValueKind::Tuple:
            case ValueKind::Map: aggregate(v); return;
        }
    }

private:
    void aggregate(const Value& v) {
        const HeapObject* obj = v.object();
        bool open = false;
        // A linear scan of the open path; an object met again inside itself prints a placeholder.
        // An array a holding itself prints [[...]]: the inner a is found on the path.
        for (const HeapObject* o : path_) open = open || o == obj;
        if (open || path_.size() >= kMaxDisplayDepth) {
            placeholder(v);
            return;
        }
        path_.push_back(obj);
        switch (v.kind()) {
            case ValueKind::Struct: {
                const StructInstance& s = v.as_struct();
                out_ += s.name();
                out_ += '(';
                for (std::size_t i = 0; i < s.values.size(); ++i) {
                    if (i) out_ += ", ";
                    // Field names come from the definition by position, which matches values since
                    // both follow the definition's order.
                    out_ += s.def->fields[i];
                    out_ += ": ";
                    print(s.values[i]);
                }
                out_ += ')';
                break;
            }
            case ValueKind::Array: sequence('[', v.as_array(), ']'); break;
            case ValueKind::Tuple:
                // A one-element tuple gets a trailing comma and shows as (1,), while a pair shows
                // as (1, 2) and an empty tuple as ().
                sequence('(', v.as_tuple(), ')', v.as_tuple().size() == 1 ? "," : "");
                break;
            default: {
                out_ += '{';
                bool first = true;
                for (const auto& [key, value] : v.as_map()) {
                    if (!first) out_ += ", ";
                    first = false;
                    print(key);
                    out_ += ": ";
                    print(value);
                }
                out_ += '}';
                break;
            }
        }
        // Popping on the way out means the path holds only ancestors: one object reached twice
        // side by side, as in [b, b], prints in full both times.
        path_.pop_back();
    }

    void sequence(char open, const std::vector<Value>& items, char close, std::string_view tail = {}) {
        out_ += open;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out_ += ", ";
            print(items[i]);
        }
        out_ += tail;
        out_ += close;
    }

    void placeholder(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Struct: out_ += v.as_struct().name() + "(...)"; break;
            case ValueKind::Array: out_ += "[...]"; break;
            case ValueKind::Tuple: out_ += "(...)"; break;
            default: out_ += "{...}"; break;
        }
    }

    std::string& out_;
    std::vector<const HeapObject*> path_;
};

}  // namespace

void Value::append_display(std::string& out) const {
    // A top-level String gives the same text as Printer would, without building one.
    if (kind_ == ValueKind::String) {
        out += as_string();
        return;
    }
    Printer(out).print(*this);
}

std::string Value::display() const {
    std::string out;
    append_display(out);
    return out;
}

// ---------------------------------------------------------------- equality

namespace {

bool is_aggregate(ValueKind kind) {
    return kind == ValueKind::Struct || kind == ValueKind::Array || kind == ValueKind::Tuple ||
           kind == ValueKind::Map;
}

bool same_names(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a == b; }

bool scalar_eq(const Value& a, const Value& b) {
    switch (a.kind()) {
        case ValueKind::Int: return a.as_int() == b.as_int();
        case ValueKind::Float: return a.as_float() == b.as_float();
        case ValueKind::Bool: return a.as_bool() == b.as_bool();
        case ValueKind::String: return a.as_string() == b.as_string();
        case ValueKind::Unit:
        case ValueKind::Null: return true;
        // Functions compare by name and parameter names, not by body; built-ins by name; struct
        // definitions by name and field names.
        case ValueKind::Function:
            return a.as_function().name == b.as_function().name &&
                   same_names(a.as_function().params, b.as_function().params);
        case ValueKind::BuiltinFunction: return a.as_builtin().name == b.as_builtin().name;
        case ValueKind::StructDef:
            return a.as_struct_def().name == b.as_struct_def().name &&
                   same_names(a.as_struct_def().fields, b.as_struct_def().fields);
        // Not reached: eq and Comparer pass only non-aggregates here.
        default: return false;
    }
}

struct PairHash {
    std::size_t operator()(const std::pair<const HeapObject*, const HeapObject*>& p) const noexcept {
        // Mixes both addresses so the pairs (a, b) and (b, a) usually hash apart.
        return std::hash<const void*>{}(p.first) * 31 + std::hash<const void*>{}(p.second);
    }
};

// Aggregates are compared with a work list, so any depth is fine. A pair of
// objects already under comparison counts as equal when met again: the
// answer is false as soon as anything differs, so cycles end.
class Comparer {
public:
    bool run(const Value& a, const Value& b) {
        work_.emplace_back(&a, &b);
        while (!work_.empty()) {
            // Taken from the back, so the list is a stack; the first difference met ends the whole
            // comparison with false.
            const auto [x, y] = work_.back();
            work_.pop_back();
            if (x->kind() != y->kind()) return false;
            if (!is_aggregate(x->kind())) {
                if (!scalar_eq(*x, *y)) return false;
                continue;
            }
            // A non-tuple aggregate compared with its own object is equal without a look inside;
            // tuples always go on to be expanded.
            if (x->kind() != ValueKind::Tuple && x->object() == y->object()) continue;
            // Two arrays a = [a] and b = [b]: the pair (a, b) is recorded, its one child pair is
            // again (a, b) and is skipped, and the result is true.
            if (!seen_.emplace(x->object(), y->object()).second) continue;
            if (!expand(*x, *y)) return false;
        }
        return true;
    }

private:
    bool expand(const Value& a, const Value& b) {
        switch (a.kind()) {
            case ValueKind::Array: return queue_all(a.as_array(), b.as_array());
            case ValueKind::Tuple: return queue_all(a.as_tuple(), b.as_tuple());
            case ValueKind::Map: {
                const MapObject& xs = a.as_map();
                const MapObject& ys = b.as_map();
                if (xs.size() != ys.size()) return false;
                // Queued last to first, so the first pair is compared first.
                const std::size_t from = work_.size();
                // Pairs are matched by position, so order counts: {1: 2, 3: 4} and {3: 4, 1: 2}
                // differ because the first keys 1 and 3 do.
                for (auto x = xs.begin(), y = ys.begin(); x != xs.end(); ++x, ++y) {
                    work_.emplace_back(&x->key, &y->key);
                    work_.emplace_back(&x->value, &y->value);
                }
                // Pushed as k0, v0, k1, v1 and reversed to v1, k1, v0, k0, so k0 sits at the back
                // and is popped first.
                std::reverse(work_.begin() + static_cast<std::ptrdiff_t>(from), work_.end());
                return true;
            }
            default: {
                StructInstance& x = a.as_struct();
                StructInstance& y = b.as_struct();
                // Structs must share a name and field count; fields are then matched by symbol,
                // not by position, so two definitions listing the same fields in another order
                // still compare field by field.
                if (x.name() != y.name() || x.values.size() != y.values.size()) return false;
                for (std::size_t i = 0; i < x.values.size(); ++i) {
                    const Value* other = y.field(x.def->field_symbols[i]);
                    if (other == nullptr) return false;
                    work_.emplace_back(&x.values[i], other);
                }
                return true;
            }
        }
    }

    bool queue_all(const std::vector<Value>& xs, const std::vector<Value>& ys) {
        if (xs.size() != ys.size()) return false;
        // Pushed from the last index down, so element 0 is popped and compared first.
        for (std::size_t i = xs.size(); i-- > 0;) work_.emplace_back(&xs[i], &ys[i]);
        return true;
    }

    std::vector<std::pair<const Value*, const Value*>> work_;
    std::unordered_set<std::pair<const HeapObject*, const HeapObject*>, PairHash> seen_;
};

}  // namespace

bool Value::eq(const Value& other) const {
    if (kind_ != other.kind_) return false;
    if (!is_aggregate(kind_)) return scalar_eq(*this, other);
    // Scalars skip building a Comparer and its set; only aggregates need the work list.
    return Comparer().run(*this, other);
}

}  // namespace orlith
