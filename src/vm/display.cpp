// Display text and type names of VmValue.
#include <charconv>
#include <vector>

#include "common/float_text.h"
#include "vm/value.h"

namespace orlith {
namespace {

// Nesting deeper than this prints "..." instead of recursing further, so a
// deep or cyclic value cannot exhaust the C++ stack.
constexpr std::size_t kMaxDisplayDepth = 1000;

void append_float(std::string& out, double v) { append_float_text(out, v); }

// Writes display text into the caller's string, recursing through aggregates; path_ holds the
// aggregates currently open from the outermost value down, and is used to cut cycles and depth.
class Printer {
public:
    explicit Printer(std::string& out) : out_(out) {}

    void print(const VmValue& v) {
        switch (v.tag()) {
            case VmTag::Int: {
                // 24 bytes hold any 64-bit Int: at most 19 digits and a sign.
                char buf[24];
                auto res = std::to_chars(buf, buf + sizeof buf, v.as_int());
                out_.append(buf, res.ptr);
                return;
            }
            case VmTag::Float: append_float(out_, v.as_float()); return;
            case VmTag::String: out_ += v.as_string(); return;
            case VmTag::Bool: out_ += v.as_bool() ? "true" : "false"; return;
            case VmTag::Unit: out_ += "()"; return;
            case VmTag::Null: out_ += "null"; return;
            case VmTag::Function:
                out_ += "<function @";
                // A function shows the number it holds, e.g. "<function @3>".
                out_ += std::to_string(v.as_function());
                out_ += '>';
                return;
            case VmTag::Struct:
            case VmTag::Array:
            case VmTag::Tuple:
            case VmTag::Map: aggregate(v); return;
        }
    }

private:
    // Only the open chain is searched, so a value met twice side by side ([a, a]) prints in full
    // both times; only one that contains itself gets the placeholder at the inner position.
    void aggregate(const VmValue& v) {
        const VmObject* obj = v.object();
        bool cyclic = false;
        // A linear scan, cheap because path_ never grows past kMaxDisplayDepth entries.
        for (const VmObject* open : path_) cyclic = cyclic || open == obj;
        if (cyclic || path_.size() >= kMaxDisplayDepth) {
            placeholder(v);
            return;
        }
        path_.push_back(obj);
        switch (v.tag()) {
            case VmTag::Struct: structure(v.as_struct()); break;
            case VmTag::Array: sequence("[", v.as_array().items, "]"); break;
            case VmTag::Tuple: tuple(v.as_tuple()); break;
            case VmTag::Map: map(v.as_map()); break;
            default: break;
        }
        // Popped on the way out, so a later sibling holding the same object is printed in full
        // rather than as a placeholder.
        path_.pop_back();
    }

    // What stands for a value already being printed further out, or nested
    // too deeply.
    void placeholder(const VmValue& v) {
        switch (v.tag()) {
            case VmTag::Struct: out_ += v.as_struct().name() + " {...}"; break;
            case VmTag::Array: out_ += "[...]"; break;
            case VmTag::Tuple: out_ += "(...)"; break;
            // A Map, the only aggregate tag left, shows "{...}".
            default: out_ += "{...}"; break;
        }
    }

    template <typename Range>
    void sequence(const char* open, const Range& items, const char* close) {
        out_ += open;
        bool first = true;
        for (const VmValue& item : items) {
            if (!first) out_ += ", ";
            first = false;
            print(item);
        }
        out_ += close;
    }

    void tuple(const VmTuple& t) {
        // A one-element tuple gets a trailing comma, e.g. "(5,)", so it does not read like a bare
        // parenthesised value.
        if (t.size() == 1) {
            out_ += '(';
            print(t[0]);
            out_ += ",)";
            return;
        }
        sequence("(", t, ")");
    }

    // Entries appear in the map's own iteration order, e.g. {"a": 1, "b": 2}.
    void map(const VmMap& m) {
        out_ += '{';
        bool first = true;
        for (const VmMapEntry& e : m) {
            if (!first) out_ += ", ";
            first = false;
            print(e.key);
            out_ += ": ";
            print(e.value);
        }
        out_ += '}';
    }

    // Fields print in the instance's index order, e.g. Point { x: 1, y: 2 }.
    void structure(const VmStructInstance& s) {
        out_ += s.name();
        out_ += " { ";
        for (std::size_t i = 0; i < s.field_count(); ++i) {
            if (i > 0) out_ += ", ";
            out_ += s.field_name(i);
            out_ += ": ";
            print(s.field_value(i));
        }
        out_ += " }";
    }

    std::string& out_;
    std::vector<const VmObject*> path_;
};

}  // namespace

std::string_view VmValue::type_name(VmTag tag) noexcept {
    // Indexed by the tag's numeric value, so this order must match VmTag's enumerators; a tag past
    // the table gives "Unknown".
    static constexpr std::string_view kNames[] = {"Int",  "Float",    "String", "Bool",  "Unit", "Null",
                                                  "Function", "Struct", "Array", "Tuple", "Map"};
    const auto i = static_cast<std::size_t>(tag);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

std::string_view VmValue::type_name() const noexcept { return type_name(tag_); }

void VmValue::append_display(std::string& out) const {
    // A fresh Printer each call starts with an empty path, so no state is kept between calls.
    Printer printer(out);
    printer.print(*this);
}

std::string VmValue::display() const {
    std::string out;
    append_display(out);
    return out;
}

}  // namespace orlith
