// Member access, the built-in methods of strings, arrays and maps, struct
// methods and indexing.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/nodes.h"
#include "runtime/messages.h"
#include "runtime/text.h"

namespace orlith::interpreter {
namespace {

using runtime::msg::quoted;

// The container word comes from `what`: "Index" gives array, "Tuple index" gives tuple, and
// anything else gives string. For example, ("Index", 5, 3) gives "Index 5 out of bounds for array
// of length 3".
std::string out_of_bounds(std::string_view what, std::int64_t index, std::size_t length) {
    return std::string(what) + " " + std::to_string(index) + " out of bounds for " +
           (what == "Index" ? "array" : what == "Tuple index" ? "tuple" : "string") + " of length " +
           std::to_string(length);
}

// Argument `i` of a method call as text: evaluated when present, its text
// when it is a String, else `fallback`.
std::string text_arg(Interpreter& in, const std::vector<ExprPtr>& args, std::size_t i, std::string_view fallback) {
    // A missing argument is never evaluated. A present one is always evaluated, even when its
    // value is not a String and the fallback is used.
    if (i >= args.size()) return std::string(fallback);
    Value v = args[i]->eval(in);
    return v.is_string() ? v.as_string() : std::string(fallback);
}

// The parts are moved into the array's String values, so the vector passed in is emptied.
Value string_array(std::vector<std::string> parts) {
    std::vector<Value> items;
    items.reserve(parts.size());
    for (std::string& p : parts) items.push_back(Value::make_string(std::move(p)));
    return Value::make_array(std::move(items));
}

// Arguments are evaluated only by the methods that read them and only as far as they read them; an
// argument beyond those, such as one given to len, is never evaluated.
Value apply_string_method(Interpreter& in, const std::string& text, StringMethod method,
                    const std::vector<ExprPtr>& args) {
    // For Replace, `from` is evaluated before `to`, and a missing or non-String value of either
    // becomes the empty text.
    switch (method) {
        case StringMethod::Len: return Value::make_int(static_cast<std::int64_t>(text.size()));
        case StringMethod::Trim: return Value::make_string(runtime::str_trim(text));
        case StringMethod::Split:
            return string_array(runtime::str_split(text, text_arg(in, args, 0, runtime::kDefaultSplitSeparator)));
        case StringMethod::Replace: {
            const std::string from = text_arg(in, args, 0, "");
            const std::string to = text_arg(in, args, 1, "");
            return Value::make_string(runtime::str_replace(text, from, to));
        }
        case StringMethod::ToUpper: return Value::make_string(runtime::str_to_upper(text));
        case StringMethod::ToLower: return Value::make_string(runtime::str_to_lower(text));
        case StringMethod::Contains: return Value::make_bool(runtime::str_contains(text, text_arg(in, args, 0, "")));
        case StringMethod::IndexOf: return Value::make_int(runtime::str_index_of(text, text_arg(in, args, 0, "")));
        case StringMethod::StartsWith:
            return Value::make_bool(runtime::str_starts_with(text, text_arg(in, args, 0, "")));
        case StringMethod::EndsWith: return Value::make_bool(runtime::str_ends_with(text, text_arg(in, args, 0, "")));
        case StringMethod::Substring: {
            std::int64_t start = 0;
            std::optional<std::int64_t> end;
            // A start that is not an Int, or is not positive, becomes 0, so substring(-2) starts
            // at 0. An Int end is passed on as it is, negative or not, and a non-Int end is
            // treated as absent.
            if (!args.empty()) {
                const Value s = args[0]->eval(in);
                if (s.is_int() && s.as_int() > 0) start = s.as_int();
            }
            if (args.size() > 1) {
                const Value e = args[1]->eval(in);
                if (e.is_int()) end = e.as_int();
            }
            return Value::make_string(runtime::str_substring(text, start, end));
        }
        case StringMethod::None: break;
    }
    return Value::unit();
}

Value apply_map_method(Interpreter& in, const Value& map, MapMethod method, const std::vector<ExprPtr>& args) {
    // The map is reached through its shared object, so the remove below changes the map every
    // holder of this value sees.
    MapObject& object = map.map_object();
    switch (method) {
        // Len, Keys and Values ignore their arguments and never evaluate them; Keys and Values
        // list entries in the map object's own iteration order.
        case MapMethod::Len: return Value::make_int(static_cast<std::int64_t>(object.size()));
        case MapMethod::Keys:
        case MapMethod::Values: {
            std::vector<Value> items;
            items.reserve(object.size());
            for (const auto& [k, v] : object) items.push_back(method == MapMethod::Keys ? k : v);
            return Value::make_array(std::move(items));
        }
        default: break;
    }
    // A missing first argument counts as the null key, so m.get() looks up null rather than
    // failing.
    const Value key = args.empty() ? Value::null() : args[0]->eval(in);
    switch (method) {
        case MapMethod::Get: {
            const Value* v = object.find(key);
            return v ? *v : Value::null();
        }
        case MapMethod::Has: return Value::make_bool(object.find(key) != nullptr);
        // Every method not handled above ends here as Remove; it gives back the removed value, or
        // null when the key is absent.
        default: {  // Remove
            std::optional<Value> removed = object.remove(key);
            return removed ? std::move(*removed) : Value::null();
        }
    }
}

// A tuple member name is the element's unsigned decimal number.
std::optional<std::uint64_t> tuple_position(std::string_view name) {
    // The empty name is not a position.
    if (name.empty()) return std::nullopt;
    std::uint64_t n = 0;
    // A plus or minus sign is rejected by from_chars and then by the digit check below, so "-1" is
    // not a position.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // A non-digit after the number, as in "1a", also leaves `end` short of the name's end, and the
    // loop then rejects the name.
    if (ec != std::errc() || end != name.data() + name.size()) {
        // Too many digits is still a number: it is out of every tuple's bounds.
        for (char c : name) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        // For example, twenty nines overflow from_chars but are all digits, so they give
        // UINT64_MAX, which no tuple's length exceeds.
        return UINT64_MAX;
    }
    return n;
}

}  // namespace

// The snapshot is innermost first, so the first match is the binding that was nearest where the
// member was written.
std::int64_t MemberName::local_slot(Symbol local) const {
    for (const LocalName& l : visible) {
        if (l.name == local) return l.slot;
    }
    return -1;
}

// The cache is keyed on the struct's symbol: the name S_m is built and interned again only when an
// instance of a different struct than last time reaches this member. For example, a member `norm`
// on a `Point` gives `Point_norm`.
const Value* MemberName::qualified_method(Interpreter& in, const StructDefValue& def) const {
    if (cached_struct != def.name_symbol) {
        cached_method = intern(def.name + "_" + symbol_name(name));
        cached_method_local = local_slot(cached_method);
        cached_struct = def.name_symbol;
    }
    // A local visible where the member was written, named like the qualified method, is checked
    // before the globals.
    if (cached_method_local >= 0) return &in.frame()[cached_method_local];
    return in.globals().find(cached_method);
}

// The bare name `m` comes first from a local in scope where the member was written, then from the
// global scope.
const Value* MemberName::plain_method(Interpreter& in) const {
    if (name_local >= 0) return &in.frame()[name_local];
    return in.globals().find(name);
}

// S_m wins over m whatever either one holds; receiving_method() is the form that checks the kind
// of value.
const Value* MemberName::struct_method(Interpreter& in, const StructDefValue& def) const {
    if (const Value* v = qualified_method(in, def)) return v;
    return plain_method(in);
}

// Only a function declared to take this struct as its receiver counts. A qualified S_m that fails
// the test falls through to a bare m that passes it, and null means neither does.
const Value* MemberName::receiving_method(Interpreter& in, const StructDefValue& def) const {
    const auto receives = [&](const Value* v) {
        return v != nullptr && v->is_function() && v->as_function().receiver == def.name_symbol;
    };
    if (const Value* v = qualified_method(in, def); receives(v)) return v;
    if (const Value* v = plain_method(in); receives(v)) return v;
    return nullptr;
}

// Each case either returns a value or fails, since fail never returns, so no case falls into the
// next.
Value member_of(Interpreter& in, const Value& object, const MemberName& member, const Span& span) {
    // The member's text is needed only for messages (and tuple positions).
    const auto name = [&]() -> const std::string& { return symbol_name(member.name); };
    switch (object.kind()) {
        case ValueKind::Struct: {
            StructInstance& s = object.as_struct();
            // A field shadows any method of the same name; after that, whatever value S_m or m
            // holds is returned, function or not.
            if (const Value* field = member.field.find(s, member.name)) return *field;
            if (const Value* method = member.struct_method(in, *s.def)) return *method;
            Interpreter::fail(span, "Struct " + quoted(s.name()) + " has no field or method " + quoted(name()));
        }
        case ValueKind::String:
            if (member.len_or_length) return Value::make_int(static_cast<std::int64_t>(object.as_string().size()));
            Interpreter::fail(span, "Cannot access field " + quoted(name()) + " on String");
        case ValueKind::Array:
            if (member.len_or_length) return Value::make_int(static_cast<std::int64_t>(object.as_array().size()));
            Interpreter::fail(span, "Cannot access field " + quoted(name()) + " on Array");
        case ValueKind::Map:
            if (member.len_or_size) return Value::make_int(static_cast<std::int64_t>(object.as_map().size()));
            Interpreter::fail(span, "Cannot access field " + quoted(name()) + " on Map");
        case ValueKind::Tuple: {
            // Tuples take only numeric member names. For example, t.1 on a pair gives its second
            // element, and t.5 fails with "Tuple index 5 out of bounds for tuple of length 2".
            const std::optional<std::uint64_t> i = tuple_position(name());
            if (!i) Interpreter::fail(span, "Cannot access named member " + quoted(name()) + " on Tuple");
            const auto& items = object.as_tuple();
            if (*i < items.size()) return items[static_cast<std::size_t>(*i)];
            Interpreter::fail(span, "Tuple index " + name() + " out of bounds for tuple of length " +
                                        std::to_string(items.size()));
        }
        default:
            Interpreter::fail(span, "Cannot access field " + quoted(name()) +
                                        " on non-struct/non-tuple value of type " + std::string(object.type_name()));
    }
}

namespace {

// Object is the operand form chosen by member_node, either a slot read or any prepared node.
template <typename Object>
struct MemberNode final : ExprNode {
    Object object;
    MemberName member;
    Value eval(Interpreter& in) const override {
        const auto& obj = object.get(in);
        if (obj.is_struct()) {
            // The common case of a struct field is answered here without calling member_of, which
            // would otherwise check the field again.
            if (const Value* f = member.field.find(obj.as_struct(), member.name)) return *f;
        }
        return member_of(in, obj, member, span);
    }
};

template <typename Object>
ExprPtr make_member(const Span& span, Object object, MemberName member) {
    auto n = std::make_unique<MemberNode<Object>>();
    n->span = span;
    n->object = std::move(object);
    n->member = std::move(member);
    return n;
}

}  // namespace

ExprPtr member_node(const Span& span, ExprPtr object, MemberName member) {
    // When the object is a plain local read, the node reads that slot directly through
    // LocalOperand instead of evaluating a child node.
    if (const std::optional<std::uint32_t> slot = local_slot(object)) {
        return make_member(span, LocalOperand{*slot}, std::move(member));
    }
    return make_member(span, AnyOperand{std::move(object)}, std::move(member));
}

Value MethodCallNode::eval(Interpreter& in) const {
    Value storage;
    // `storage` keeps alive any value that borrow has to produce for `obj` to refer to.
    const Value& obj = borrow(in, *object, storage);
    switch (obj.kind()) {
        case ValueKind::String:
            if (string_method != StringMethod::None) return apply_string_method(in, obj.as_string(), string_method, args);
            break;
        case ValueKind::Array:
            if (array_len) return Value::make_int(static_cast<std::int64_t>(obj.as_array().size()));
            break;
        case ValueKind::Map:
            if (map_method != MapMethod::None) return apply_map_method(in, obj, map_method, args);
            break;
        case ValueKind::Struct: {
            // As the checker has it: S_m, then m, declared to take an S; then
            // a field of the name, whose function is called with the
            // arguments alone; then S_m or m, whatever it holds.
            StructInstance& s = obj.as_struct();
            // A field with this name and no receiving method leaves the switch, so member_of below
            // fetches the field, and its value is called with the arguments alone.
            const Value* method = member.receiving_method(in, *s.def);
            if (method == nullptr) {
                if (member.field.find(s, member.name) != nullptr) break;
                method = member.struct_method(in, *s.def);
            }
            if (method != nullptr) {
                // The callee is copied before the arguments are evaluated, so it is fixed even if
                // evaluating them reassigns the binding it came from.
                const Value callee = *method;
                // One leading position is reserved and filled with the receiver, so p.move(1, 2)
                // on a Point calls Point_move or move with (p, 1, 2).
                CallArguments values(in, args, 1);
                values[0] = obj;
                return in.call(callee, values.span(), &span);
            }
            break;
        }
        default: break;
    }
    // No method rule: the member of the value already evaluated is called.
    const Value callee = member_of(in, obj, member, span);
    // Here the receiver is not passed: only the written arguments reach the callee.
    CallArguments values(in, args);
    return in.call(callee, values.span(), &span);
}

Value IndexNode::eval(Interpreter& in) const {
    Value storage;
    const Value& obj = borrow(in, *object, storage);
    // The object is evaluated before the index.
    const Value key = index->eval(in);
    const Span& at = span;
    // Int indexes are bounds-checked with no counting from the end: a negative index fails. For
    // example, [1, 2, 3][3] fails with "Index 3 out of bounds for array of length 3".
    if (key.is_int()) {
        const std::int64_t i = key.as_int();
        switch (obj.kind()) {
            case ValueKind::Array: {
                const auto& items = obj.as_array();
                if (i >= 0 && static_cast<std::uint64_t>(i) < items.size()) return items[static_cast<std::size_t>(i)];
                Interpreter::fail(at, out_of_bounds("Index", i, items.size()));
            }
            case ValueKind::Tuple: {
                const auto& items = obj.as_tuple();
                if (i >= 0 && static_cast<std::uint64_t>(i) < items.size()) return items[static_cast<std::size_t>(i)];
                Interpreter::fail(at, out_of_bounds("Tuple index", i, items.size()));
            }
            case ValueKind::String: {
                // A string is indexed through char_at, and the failure message reports the text's
                // length in bytes from as_string().size().
                if (const std::optional<std::string_view> ch = obj.string_object().char_at(i)) {
                    return Value::make_string(std::string(*ch));
                }
                Interpreter::fail(at, out_of_bounds("String index", i, obj.as_string().size()));
            }
            default: break;
        }
    }
    // An Int key on a map leaves the switch above and is looked up here like any other key. Unlike
    // get(), a missing key is an error, not null.
    if (obj.is_map()) {
        if (const Value* v = obj.map_object().find(key)) return *v;
        Interpreter::fail(at, "Key " + quoted(key.display()) + " not found in map");
    }
    // Any other pairing, such as a String index into an array, fails and names both types.
    Interpreter::fail(at, "Cannot index into " + quoted(obj.type_name()) + " with index " + quoted(key.type_name()));
}

}  // namespace orlith::interpreter
