/*
 * Holds the expected shape of every built-in standard module, plus helpers that fetch and parse a
 * module's text for the module tests. core_modules builds its table once, and all_modules appends
 * the graphical list after it, so each test walks the core modules first. module_text looks a
 * module up by its bare name, and parse lexes and then parses the returned text. Both report
 * problems with ADD_FAILURE and return an empty value, so a broken module fails the current test
 * without aborting it.
 */
#include "module_support.h"

#include "lexer/lexer.h"
#include "parser/parser.h"
#include "stdlib/registry.h"

using namespace orlith;

namespace stdlib_modules_test {

// Each item is a declaration followed by ': ' and its type. Tests compare only the part before ':
// ' with the parsed module, so the order here must match the module text exactly.
const std::vector<ModuleShape>& core_modules() {
    // A function-local static is built on the first call only, and every later call gets a
    // reference to that same vector.
    static const std::vector<ModuleShape> modules = {
        {"io",
         "# Orlith Standard Input/Output Module (std:io)",
         {"fn read_line: fn(String) -> String", "fn read_int: fn(String) -> Int",
          "fn read_char: fn() -> String", "fn get_line: fn() -> String", "fn get_int: fn() -> Int"}},
        {"string",
         "# Orlith Standard String Library",
         {"fn repeat_str: fn(String, Int) -> String", "fn is_empty_str: fn(String) -> Bool",
          "fn int_to_str: fn(Int) -> String", "fn int_to_string: fn(Int) -> String",
          "fn split_str: fn(String, String) -> List[String]", "fn trim_str: fn(String) -> String",
          "fn replace_str: fn(String, String, String) -> String",
          "fn starts_with: fn(String, String) -> Bool", "fn ends_with: fn(String, String) -> Bool",
          "fn to_upper: fn(String) -> String", "fn to_lower: fn(String) -> String",
          "fn contains_str: fn(String, String) -> Bool", "fn index_of: fn(String, String) -> Int",
          "fn substring: fn(String, Int, Int) -> String"}},
        {"math",
         "# Orlith Standard Math Library",
         {"let PI: Float", "let E: Float", "fn abs_int: fn(Int) -> Int", "fn abs_float: fn(Float) -> Float",
          "fn min_int: fn(Int, Int) -> Int", "fn max_int: fn(Int, Int) -> Int",
          "fn clamp_int: fn(Int, Int, Int) -> Int", "fn pow_int: fn(Int, Int) -> Int",
          "fn is_even: fn(Int) -> Bool", "fn is_odd: fn(Int) -> Bool", "fn sign_int: fn(Int) -> Int",
          "fn floor: fn(Float) -> Float", "fn ceil: fn(Float) -> Float", "fn round: fn(Float) -> Float",
          "fn atan2: fn(Float, Float) -> Float", "fn rand_int: fn(Int, Int) -> Int",
          "fn rand_float: fn() -> Float"}},
        {"test",
         "# Orlith Standard Test & Assertion Library (std:test)",
         {"fn assert_true: fn(Bool, String) -> Unit", "fn assert_false: fn(Bool, String) -> Unit",
          "fn assert_eq_int: fn(Int, Int, String) -> Unit",
          "fn assert_eq_string: fn(String, String, String) -> Unit",
          "fn assert_eq_bool: fn(Bool, Bool, String) -> Unit",
          "fn assert_ne_int: fn(Int, Int, String) -> Unit",
          "fn assert_ne_string: fn(String, String, String) -> Unit"}},
        {"sys",
         "# Orlith Standard System Information Library",
         {"let VERSION: String", "let VENDOR: String", "fn info: fn() -> Unit"}},
        {"os",
         "# Orlith Standard Operating System (OS) Library",
         {"include std:fs",
          "let OS_NAME: String",
          "let OS_FAMILY: String",
          "let OS_ARCH: String",
          "let PATH_SEP: String",
          "let LINE_SEP: String",
          "fn name: fn() -> String",
          "fn family: fn() -> String",
          "fn arch: fn() -> String",
          "fn get_env: fn(String) -> String",
          "fn set_env: fn(String, String) -> Bool",
          "fn get_cwd: fn() -> String",
          "fn exec: fn(String) -> Int",
          "fn get_pid: fn() -> Int",
          "fn exit: fn(Int) -> Unit",
          "fn is_windows: fn() -> Bool",
          "fn is_unix: fn() -> Bool",
          "fn is_linux: fn() -> Bool",
          "fn is_macos: fn() -> Bool",
          "fn sleep_ms: fn(Int) -> Unit",
          "fn time_ms: fn() -> Int",
          "fn get_args: fn() -> List[String]"}},
        {"fs",
         "# Orlith Standard File System Library (std:fs)",
         {"fn read_file: fn(String) -> String", "fn write_file: fn(String, String) -> Bool",
          "fn append_file: fn(String, String) -> Bool", "fn file_exists: fn(String) -> Bool",
          "fn remove_file: fn(String) -> Bool", "fn create_dir: fn(String) -> Bool",
          "fn list_dir: fn(String) -> List[String]", "fn copy_file: fn(String, String) -> Bool",
          "fn move_file: fn(String, String) -> Bool", "fn file_size: fn(String) -> Int",
          "fn is_dir: fn(String) -> Bool", "fn is_file: fn(String) -> Bool"}},
        {"json",
         "# Orlith Standard JSON Library (std:json)",
         {"fn is_valid: fn(String) -> Bool", "fn get: fn(String, String) -> String",
          "fn get_str: fn(String, String) -> String", "fn get_int: fn(String, String) -> Int",
          "fn get_float: fn(String, String) -> Float", "fn get_bool: fn(String, String) -> Bool",
          "fn get_type: fn(String, String) -> String", "fn stringify_str: fn(String) -> String",
          "fn stringify_int: fn(Int) -> String", "fn stringify_bool: fn(Bool) -> String",
          "fn stringify_float: fn(Float) -> String"}},
        {"time",
         "# Orlith Standard Time Library (std:time)",
         {"fn now_ms: fn() -> Int", "fn now_sec: fn() -> Int", "fn sleep_ms: fn(Int) -> Unit",
          "fn sleep: fn(Int) -> Unit", "fn ticks_ms: fn() -> Int"}},
        {"thread",
         "# Orlith Standard Concurrency & Channel Library (std:thread)",
         {"struct Thread: fn(Int) -> Thread", "struct Channel: fn(Int) -> Channel",
          "fn spawn: fn(String, Int) -> Thread", "fn join: fn(Thread) -> Int",
          "fn new_channel: fn() -> Channel", "fn send_int: fn(Channel, Int) -> Bool",
          "fn recv_int: fn(Channel) -> Int", "fn send_string: fn(Channel, String) -> Bool",
          "fn recv_string: fn(Channel) -> String", "fn send_bool: fn(Channel, Bool) -> Bool",
          "fn recv_bool: fn(Channel) -> Bool", "fn close: fn(Channel) -> Unit"}},
        {"net",
         "# Orlith Standard Network Library (Phase 11)",
         {"struct TcpClient: fn(Int, String, Int) -> TcpClient",
          "fn TcpClient_send: fn(TcpClient, String) -> Int",
          "fn TcpClient_recv: fn(TcpClient, Int) -> String", "fn TcpClient_close: fn(TcpClient) -> Unit",
          "fn tcp_connect: fn(String, Int) -> TcpClient", "struct TcpServer: fn(Int, Int) -> TcpServer",
          "fn TcpServer_accept: fn(TcpServer) -> TcpClient", "fn TcpServer_close: fn(TcpServer) -> Unit",
          "fn tcp_listen: fn(Int) -> TcpServer", "struct UdpSocket: fn(Int, Int) -> UdpSocket",
          "fn UdpSocket_send_to: fn(UdpSocket, String, Int, String) -> Int",
          "fn UdpSocket_recv_from: fn(UdpSocket, Int) -> (String, String, Int)",
          "fn UdpSocket_close: fn(UdpSocket) -> Unit", "fn udp_bind: fn(Int) -> UdpSocket",
          "struct HttpResponse: fn(String, Int) -> HttpResponse", "fn http_get: fn(String) -> HttpResponse",
          "fn http_post: fn(String, String, String) -> HttpResponse", "fn url_encode: fn(String) -> String",
          "fn url_decode: fn(String) -> String"}},
    };
    return modules;
}

// Returns by value: the core table is copied and the graphical entries are appended after it, so
// neither shared list is changed.
std::vector<ModuleShape> all_modules() {
    std::vector<ModuleShape> modules = core_modules();
    // graphical_modules() is called once for each end of the range, so it must hand back the same
    // list both times for the two iterators to pair up.
    modules.insert(modules.end(), graphical_modules().begin(), graphical_modules().end());
    return modules;
}

std::string_view module_text(std::string_view name) {
    // Built-in modules are keyed by their include spelling, so a bare name such as "io" is looked
    // up as "std:io".
    const auto source = stdlib::get_std_module_source(std::string("std:") + std::string(name));
    // An unknown name records a non-fatal failure and yields an empty view; the layout test then
    // halts at its emptiness assertion.
    if (!source) {
        ADD_FAILURE() << "module " << name << " is not built in";
        return {};
    }
    return source->source;
}

// Differs from orlith::test::parse only in labelling errors with the module name instead of
// echoing the whole source.
Program parse(std::string_view name, std::string_view text) {
    // Lexing runs first; on a lexer error the parser is never reached.
    auto tokens = Lexer(std::string(text)).tokenize();
    if (!tokens) {
        ADD_FAILURE() << name << ": " << tokens.error().to_string();
        return {};
    }
    // The tokens are moved into the parser because nothing reads them afterwards.
    auto program = Parser(std::move(tokens).value()).parse_program();
    // A parse error likewise adds a failure, and the caller receives a default-constructed
    // Program.
    if (!program) {
        ADD_FAILURE() << name << ": " << program.error().to_string();
        return {};
    }
    return std::move(program).value();
}

}  // namespace stdlib_modules_test
