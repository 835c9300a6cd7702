// The compiled program: constant pool, top-level code and entry index, with
// its ".olbc" image writer and reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.h"

namespace orlith {

// A function's name, code and parameter count. Jump targets in `code` are
// offsets into this same byte list.
struct FunctionProto {
    std::string name;
    std::vector<std::uint8_t> code;
    std::uint32_t arity = 0;

    bool operator==(const FunctionProto&) const = default;
};

// A struct's name and its field names in declaration order.
struct StructDefProto {
    std::string name;
    std::vector<std::string> fields;

    bool operator==(const StructDefProto&) const = default;
};

// The payload-less constant (tag 4); loading it gives Unit.
struct UnitConstant {
    bool operator==(const UnitConstant&) const = default;
};

// One entry of the constant pool. The variant index is the image's tag byte.
class Constant {
public:
    enum class Tag : std::uint8_t { Int = 0, Float = 1, String = 2, Bool = 3, Unit = 4, Function = 5, StructDef = 6 };
    using Value = std::variant<std::int64_t, double, std::string, bool, UnitConstant, FunctionProto, StructDefProto>;

    Constant() : value(UnitConstant{}) {}
    explicit Constant(Value v) : value(std::move(v)) {}

    static Constant make_int(std::int64_t v) { return Constant(Value(std::in_place_index<0>, v)); }
    static Constant make_float(double v) { return Constant(Value(std::in_place_index<1>, v)); }
    static Constant make_string(std::string v) { return Constant(Value(std::in_place_index<2>, std::move(v))); }
    static Constant make_bool(bool v) { return Constant(Value(std::in_place_index<3>, v)); }
    static Constant make_unit() { return Constant(Value(std::in_place_index<4>)); }
    static Constant make_function(FunctionProto f) { return Constant(Value(std::in_place_index<5>, std::move(f))); }
    static Constant make_struct_def(StructDefProto s) {
        return Constant(Value(std::in_place_index<6>, std::move(s)));
    }

    Tag tag() const { return static_cast<Tag>(value.index()); }

    // Each accessor returns null when the constant is of another variant.
    const std::int64_t* as_int() const { return std::get_if<0>(&value); }
    const double* as_float() const { return std::get_if<1>(&value); }
    const std::string* as_string() const { return std::get_if<2>(&value); }
    const bool* as_bool() const { return std::get_if<3>(&value); }
    const FunctionProto* as_function() const { return std::get_if<5>(&value); }
    const StructDefProto* as_struct_def() const { return std::get_if<6>(&value); }

    // Same variant and same content; floats compare by bit pattern, so a
    // decoded image equals the program it was written from even for NaN.
    // (The compiler's pool de-duplication compares floats by IEEE rules
    // instead and does not use this.)
    bool operator==(const Constant& other) const;

    Value value;
};

// A failure to read an image; shown as "Bytecode error: {}".
struct BytecodeError {
    std::string message;

    std::string display() const { return "Bytecode error: " + message; }
    bool operator==(const BytecodeError&) const = default;
};

// The entry index an image holds for a program without main.
inline constexpr std::uint32_t kImageNoEntry = 0xFFFFFFFF;

struct BytecodeProgram {
    // Index of main's Function constant, when the program has a main.
    std::optional<std::uint32_t> entry;
    std::vector<Constant> constants;
    // The top-level code, run as the frame "<script>".
    std::vector<std::uint8_t> code;

    // The ".olbc" image bytes. Lengths and counts are written as their low
    // 32 bits, arity and field count as their low 16 bits.
    std::vector<std::uint8_t> encode() const;

    // The format version the image carries: the lowest that knows every
    // instruction of the top-level code and of the functions, so a machine
    // of an older format runs what it can and refuses the rest unrun.
    std::uint16_t image_version() const;

    // Reads an image. Every length and count is checked against the bytes
    // that remain, so a malformed image is an error, never a crash.
    static Result<BytecodeProgram, BytecodeError> decode(std::span<const std::uint8_t> bytes);
    static Result<BytecodeProgram, BytecodeError> decode(std::string_view bytes);

    bool operator==(const BytecodeProgram&) const = default;
};

}  // namespace orlith
