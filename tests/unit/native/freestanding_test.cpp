// Every built-in a freestanding build accepts is one the bare-metal header
// defines: each call the check takes is compiled with the host gcc as a
// kernel object, where an undeclared function is an error and an undefined
// symbol a failure; and the built-ins whose kernel form could only be a
// placeholder are refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "builtins/builtins.h"
#include "native/native_compiler.h"
#include "native/subset_check.h"
#include "parse_source.h"
#include "platform/host.h"
#include "platform/spawn.h"
#include "semantics/builtin_signatures.h"

namespace orlith::native {
namespace {

using semantics::SigType;

constexpr NativeTarget kKernelTarget{true, false, false};

// Values of each type a signature row names ("" where the check could not
// take one at all).
std::string sample_argument(SigType t) {
    switch (t) {
        case SigType::Int:
        case SigType::Any: return "2";
        case SigType::Float: return "1.5";
        case SigType::Bool: return "true";
        case SigType::String: return "\"a\"";
        case SigType::Color: return "Color(1, 2, 3, 255)";
        case SigType::ListString: return "[\"a\"]";
        case SigType::ListAny: return "[1]";
        case SigType::StringStringIntTuple: return "(\"a\", \"b\", 1)";
        case SigType::None:
        case SigType::Unit: return "";
    }
    return "";
}

// The calls that stand for one built-in: one per form a program can write.
std::vector<std::string> builtin_calls(BuiltinId id) {
    const std::string name(builtins::name(id));
    switch (id) {
        case BuiltinId::print:
        case BuiltinId::show: {
            std::vector<std::string> out;
            for (const char* v : {"1", "\"a\"", "true", "1.5", "[1]", "[\"a\"]", "[true]", "Color(1, 2, 3, 4)", "{1: 2}"})
                out.push_back(name + "(" + v + ")");
            return out;
        }
        case BuiltinId::len: return {"len(\"ab\")", "len([1])"};
        case BuiltinId::range: return {"range(3)", "range(1, 3)", "range(3, 1, -1)"};
        case BuiltinId::input:
        case BuiltinId::enter: return {name + "()", name + "(\"> \")"};
        case BuiltinId::array_new:
            return {"array_new(2, 1)", "array_new(2, \"a\")", "array_new(2, true)", "array_new(2, 1.5)"};
        case BuiltinId::push:
        case BuiltinId::array_push: return {name + "([1], 2)"};
        case BuiltinId::panic: return {"panic(\"x\")"};
        case BuiltinId::assert: return {"assert(true)", "assert(true, \"m\")"};
        case BuiltinId::assert_eq:
        case BuiltinId::assert_ne: {
            std::vector<std::string> out;
            for (const char* pair : {"1, 2", "\"a\", \"b\"", "true, false", "1.5, 2.5"}) {
                out.push_back(name + "(" + pair + ")");
                out.push_back(name + "(" + pair + ", \"note\")");
            }
            return out;
        }
        case BuiltinId::thread_spawn: return {"thread_spawn(\"worker\")"};
        default: break;
    }
    for (const semantics::BuiltinSignatureRow& row : semantics::builtin_signature_rows()) {
        if (row.id != id) continue;
        std::string call = name + "(";
        for (std::size_t i = 0; i < row.param_count(); ++i) call += (i > 0 ? ", " : "") + sample_argument(row.params[i]);
        return {call + ")"};
    }
    return {};
}

constexpr const char* kKernelPrelude = "struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n\n"
                                 "fn worker():\n    return\n\n";

// A function that makes one call; its result, when it has one, is kept.
std::string user_function(std::size_t n, const std::string& call) {
    return "fn use_" + std::to_string(n) + "():\n    " + call + "\n\n";
}

std::string kernel_refusal(const std::string& source) {
    auto checked = check_native_subset(test::parse(source), kKernelTarget);
    return checked ? std::string() : checked.error();
}

TEST(FreestandingBuiltins, EveryCallTheCheckTakesCompilesAsAKernelObject) {
    std::string accepted_source = kKernelPrelude;
    std::string entry = "fn kernel_main():\n";
    std::map<std::string, std::string> refused;  // call -> refusal
    std::vector<std::string> accepted;
    for (const builtins::BuiltinInfo& info : builtins::kAll) {
        if (info.reach != BuiltinReach::Global) continue;
        for (const std::string& call : builtin_calls(static_cast<BuiltinId>(&info - builtins::kAll.data()))) {
            const std::string one = std::string(kKernelPrelude) + user_function(0, call) + "fn kernel_main():\n    use_0()\n";
            const std::string why = kernel_refusal(one);
            if (!why.empty()) {
                refused.emplace(call, why);
                continue;
            }
            accepted_source += user_function(accepted.size(), call);
            entry += "    use_" + std::to_string(accepted.size()) + "()\n";
            accepted.push_back(call);
        }
    }
    // The check takes what a kernel can do as the other engines do it.
    for (const char* call : {"json_stringify_int(2)", "json_stringify_str(\"a\")", "range(3)", "array_new(2, \"a\")",
                             "print([\"a\"])", "assert_eq(\"a\", \"b\", \"note\")", "mem_read_u8(2)", "outb(2, 2)",
                             "io_read_line()", "fs_read_to_string(\"a\")", "input(\"> \")", "math_floor(1.5)"})
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), call), accepted.end()) << call << ": " << refused[call];
    // ... and refuses by name what a kernel could only answer with a placeholder.
    for (const char* name : {"json_stringify_float", "json_get_int", "json_is_valid", "math_atan2", "math_rand_int",
                             "math_rand_float", "time_now_ms", "time_now_sec", "os_time_ms", "os_sleep_ms",
                             "channel_new", "thread_join", "thread_spawn", "net_url_encode"}) {
        const std::vector<std::string> calls = builtin_calls(*builtins::lookup(name));
        ASSERT_EQ(calls.size(), 1u) << name;
        EXPECT_NE(refused[calls[0]].find(std::string("'") + name + "' is not available in native code with --freestanding"),
                  std::string::npos)
            << calls[0] << ": " << refused[calls[0]];
    }
    EXPECT_NE(refused["print(1.5)"].find("printing a Float cannot be compiled natively with --freestanding"),
              std::string::npos)
        << refused["print(1.5)"];
    EXPECT_NE(refused["assert_eq(1.5, 2.5)"].find(
                  "'assert_eq' with these arguments is not available in native code with --freestanding"),
              std::string::npos)
        << refused["assert_eq(1.5, 2.5)"];

    // All the accepted calls in one kernel, through gcc as the build runs it,
    // with an undeclared function an error; the object needs no symbol.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("orlith_freestanding_" + std::to_string(platform::process_id()));
    std::filesystem::create_directories(dir);
    const auto c_file = dir / "kernel.c";
    const auto object = dir / "kernel.o";
    NativeCompiler compiler;
    compiler.freestanding = true;
    std::ofstream(c_file) << compiler.compile_program(test::parse(accepted_source + entry));
    platform::SpawnOptions capture;
    capture.capture_output = true;
    auto built = platform::run_process({"gcc", "-O2", "-ffreestanding", "-nostdlib", "-mno-red-zone", "-c",
                                        "-Werror=implicit-function-declaration", c_file.string(), "-o",
                                        object.string()},
                                       capture);
    ASSERT_TRUE(built) << built.error();
    EXPECT_EQ(built->exit_code, 0) << built->err.substr(0, 4000);
    auto symbols = platform::run_process({"nm", "-u", object.string()}, capture);
    ASSERT_TRUE(symbols) << symbols.error();
    EXPECT_EQ(symbols->out, "");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orlith::native
