/*
 * Checks the standard modules built into the program: the layout of their text, the exact
 * declarations each one exposes with their types, and that user programs can include and use them.
 * core_modules holds the expected shapes, and module_text fetches each built-in source. parse
 * lexes and parses one text on its own. load_and_check runs the loader and the type checker from
 * an entry, and describe then reads each declaration's type back from that checker.
 * ModuleProgramTest gives each test a fresh working folder for entry files, because the loader
 * resolves bare includes against the working directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/lexer.h"
#include "loader/loader.h"
#include "parser/parser.h"
#include "platform/fs.h"
#include "semantics/type_checker.h"
#include "stdlib/registry.h"

using namespace orlith;

namespace {

namespace fs = std::filesystem;

// What a module declares, in text order: "fn name: type", "struct Name: constructor type",
// "let NAME: type" or "include path".
struct ModuleShape {
    // Module name without the std: prefix, used both for the source lookup and as the include
    // target.
    const char* name;
    // The exact first line of the module's text.
    const char* header;
    // The expected describe output for each top-level item, in source order. A struct entry gives
    // the type registered under the struct's name.
    std::vector<std::string> items;
};

// A function-local static, built on the first call and shared after that. Items list only what a
// module itself declares, so an included module shows as one include line, as std:fs does in os.
// io and json both declare get_int, and os and time both declare sleep_ms; the clash test below
// depends on this.
const std::vector<ModuleShape>& core_modules() {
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
         {"let PI: Float", "let E: Float", "fn abs_int: fn(Int) -> Int",
          "fn abs_float: fn(Float) -> Float", "fn min_int: fn(Int, Int) -> Int",
          "fn max_int: fn(Int, Int) -> Int", "fn clamp_int: fn(Int, Int, Int) -> Int",
          "fn pow_int: fn(Int, Int) -> Int", "fn is_even: fn(Int) -> Bool", "fn is_odd: fn(Int) -> Bool",
          "fn sign_int: fn(Int) -> Int", "fn floor: fn(Float) -> Float", "fn ceil: fn(Float) -> Float",
          "fn round: fn(Float) -> Float", "fn atan2: fn(Float, Float) -> Float",
          "fn rand_int: fn(Int, Int) -> Int", "fn rand_float: fn() -> Float"}},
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
         {"include std:fs", "let OS_NAME: String", "let OS_FAMILY: String", "let OS_ARCH: String",
          "let PATH_SEP: String", "let LINE_SEP: String", "fn name: fn() -> String",
          "fn family: fn() -> String", "fn arch: fn() -> String", "fn get_env: fn(String) -> String",
          "fn set_env: fn(String, String) -> Bool", "fn get_cwd: fn() -> String",
          "fn exec: fn(String) -> Int", "fn get_pid: fn() -> Int", "fn exit: fn(Int) -> Unit",
          "fn is_windows: fn() -> Bool", "fn is_unix: fn() -> Bool", "fn is_linux: fn() -> Bool",
          "fn is_macos: fn() -> Bool", "fn sleep_ms: fn(Int) -> Unit", "fn time_ms: fn() -> Int",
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
          "fn TcpClient_recv: fn(TcpClient, Int) -> String",
          "fn TcpClient_close: fn(TcpClient) -> Unit", "fn tcp_connect: fn(String, Int) -> TcpClient",
          "struct TcpServer: fn(Int, Int) -> TcpServer",
          "fn TcpServer_accept: fn(TcpServer) -> TcpClient",
          "fn TcpServer_close: fn(TcpServer) -> Unit", "fn tcp_listen: fn(Int) -> TcpServer",
          "struct UdpSocket: fn(Int, Int) -> UdpSocket",
          "fn UdpSocket_send_to: fn(UdpSocket, String, Int, String) -> Int",
          "fn UdpSocket_recv_from: fn(UdpSocket, Int) -> (String, String, Int)",
          "fn UdpSocket_close: fn(UdpSocket) -> Unit", "fn udp_bind: fn(Int) -> UdpSocket",
          "struct HttpResponse: fn(String, Int) -> HttpResponse",
          "fn http_get: fn(String) -> HttpResponse",
          "fn http_post: fn(String, String, String) -> HttpResponse",
          "fn url_encode: fn(String) -> String", "fn url_decode: fn(String) -> String"}},
    };
    return modules;
}

std::string_view module_text(std::string_view name) {
    // Looks the source up as "std:" plus the name. A missing module records a failure and gives an
    // empty view, which the layout test's non-empty assertion then catches.
    const auto source = stdlib::get_std_module_source(std::string("std:") + std::string(name));
    if (!source) {
        ADD_FAILURE() << "module " << name << " is not built in";
        return {};
    }
    return source->source;
}

// Lexes and parses a single text without resolving includes, so the items are exactly the module's
// own. Either failure records its error and returns an empty Program, which yields no items.
Program parse(std::string_view name, std::string_view text) {
    auto tokens = Lexer(std::string(text)).tokenize();
    if (!tokens) {
        ADD_FAILURE() << name << ": " << tokens.error().to_string();
        return {};
    }
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) {
        ADD_FAILURE() << name << ": " << program.error().to_string();
        return {};
    }
    return std::move(program).value();
}

// "ok" or the first load or type error.
std::string load_and_check(const fs::path& entry, TypeChecker& checker) {
    // load_program resolves includes from the entry, so the checker sees the module together with
    // everything it pulls in. A load error is returned as it is; a type error goes through
    // to_string.
    auto program = loader::load_program(entry);
    if (!program) return program.error();
    auto checked = checker.check_program(*program);
    return checked ? "ok" : checked.error().to_string();
}

// Describes an item by its kind. Functions and structs get the type registered under their name,
// includes get their path, and let statements get the checked type of the variable. Any other
// item, or a statement that is not a let, gives "<other item>".
std::string describe(const Item& item, const TypeChecker& checker) {
    auto type_of_function = [&](const std::string& name) {
        const FunctionSignature* sig = checker.function(name);
        // A missing signature shows as "<not registered>", so the comparison reports it instead of
        // dereferencing null.
        return sig ? sig->function_type().to_string() : std::string("<not registered>");
    };
    if (const auto* fn = item.as<FunctionDecl>()) return "fn " + fn->name + ": " + type_of_function(fn->name);
    if (const auto* st = item.as<StructDecl>()) return "struct " + st->name + ": " + type_of_function(st->name);
    if (const auto* inc = item.as<IncludeDecl>()) return "include " + inc->path;
    if (const auto* stmt = item.as<Stmt>()) {
        if (const auto* let = stmt->as<LetStmt>()) {
            const auto type = checker.lookup_variable(let->name);
            return "let " + let->name + ": " + (type ? type->to_string() : "<not defined>");
        }
    }
    return "<other item>";
}

// A scratch folder for entry files, removed afterwards.
class ModuleProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name carries the test's name, so tests do not share files. Anything left from
        // an earlier run is removed first.
        root_ = fs::temp_directory_path() / (std::string("orlith_stdlib_modules_") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Bare includes ("json") look for a file of that name in the working
        // directory first, so run where nothing can shadow a module.
        saved_cwd_ = fs::current_path();
        fs::current_path(root_);
    }
    void TearDown() override {
        // Restores the saved directory first, so the removal does not target the process's own
        // working directory.
        fs::current_path(saved_cwd_);
        fs::remove_all(root_);
    }

    // Writes under the scratch root and returns the full path. A failed write is recorded, but the
    // path is still returned.
    fs::path write(const std::string& file, std::string_view contents) {
        const fs::path path = root_ / file;
        EXPECT_TRUE(platform::write_file(path, contents).ok()) << file;
        return path;
    }
    // Uses a fresh TypeChecker and writes to main.ol on each call, replacing the previous entry
    // file.
    std::string check_source(std::string_view source) {
        TypeChecker checker;
        return load_and_check(write("main.ol", source), checker);
    }

    fs::path root_;
    fs::path saved_cwd_;
};

TEST(CoreModuleTexts, AreUtf8LinesIndentedByFourSpacesUnderTheirHeader) {
    for (const ModuleShape& m : core_modules()) {
        SCOPED_TRACE(m.name);
        const std::string_view text = module_text(m.name);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n');
        // io alone opens with one empty line.
        const std::string expected_start =
            (std::string_view(m.name) == "io" ? "\n" : "") + std::string(m.header) + "\n";
        // io's expected start is an empty line followed by its header; every other module starts
        // directly with its header.
        EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
        std::size_t start = 0;
        int line_no = 1;
        // Walks the text line by line. The text ends in '\n', as asserted above, so find always
        // succeeds here and start finally lands exactly on text.size().
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string_view line = text.substr(start, end - start);
            // No carriage return or tab is allowed anywhere in a line.
            EXPECT_EQ(line.find_first_of("\r\t"), std::string_view::npos) << "line " << line_no;
            const std::size_t indent = line.find_first_not_of(' ');
            // Lines that are empty or all spaces skip the indent check. Any other line must be
            // indented by a multiple of four spaces: 8 passes, 6 fails.
            if (indent != std::string_view::npos) {
                EXPECT_EQ(indent % 4, 0u) << "line " << line_no;
            }
            // A line of spaces alone still fails here, so blank lines must be truly empty.
            EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing space on line " << line_no;
            start = end + 1;
            ++line_no;
        }
    }
}

// Each module is loaded as an entry point and checked; its declarations, in
// text order, must have exactly the promised types.
TEST(CoreModules, DeclareTheirFunctionsStructsAndConstantsWithTheirTypes) {
    for (const ModuleShape& m : core_modules()) {
        SCOPED_TRACE(m.name);
        // The standalone parse gives the module's own items in order. Loading "std:<name>" as the
        // entry registers those items and anything they include with the checker, and describe
        // pairs each own item with its checked type.
        const Program own = parse(m.name, module_text(m.name));
        TypeChecker checker;
        // The entry is the std: name itself, so the module is loaded directly rather than through
        // a user file's include.
        ASSERT_EQ(load_and_check(std::string("std:") + m.name, checker), "ok");
        std::vector<std::string> items;
        for (const Item& item : own.items) items.push_back(describe(item, checker));
        EXPECT_EQ(items, m.items);
    }
}

TEST_F(ModuleProgramTest, EveryModuleLoadsThroughAStdIncludeAndChecks) {
    for (const ModuleShape& m : core_modules()) {
        // Each module must check on its own when a user file includes it with the std: prefix.
        EXPECT_EQ(check_source(std::string("include \"std:") + m.name + "\"\n"), "ok") << m.name;
    }
}

TEST_F(ModuleProgramTest, ModulesWithoutClashingNamesCheckTogether) {
    // io/json share get_int and os/time share sleep_ms, so each program takes one of each pair.
    EXPECT_EQ(check_source("include \"std:io\"\ninclude \"std:string\"\ninclude \"std:math\"\n"
                           "include \"std:test\"\ninclude \"std:sys\"\ninclude \"std:os\"\n"
                           "include \"std:fs\"\ninclude \"std:thread\"\ninclude \"std:net\"\n"),
              "ok");
    // The bare names here, some of them alias spellings, must resolve to modules, since no file in
    // the scratch folder shadows them.
    EXPECT_EQ(check_source("include \"json\"\ninclude \"time\"\ninclude \"str\"\ninclude \"assert\"\n"
                           "include \"system\"\ninclude \"file\"\ninclude \"threads\"\n"
                           "include \"network\"\n"),
              "ok");
}

TEST_F(ModuleProgramTest, IncludingClashingModulesIsADuplicateFunction) {
    struct Case {
        const char* first;
        const char* second;
        const char* name;
    };
    // Including both members of a clashing pair must fail with the duplicate-function message for
    // the shared name. Only the start of the message is matched because a location follows it.
    for (const Case& c : {Case{"io", "json", "get_int"}, Case{"os", "time", "sleep_ms"}}) {
        const std::string result = check_source(std::string("include \"std:") + c.first + "\"\ninclude \"std:" +
                                                c.second + "\"\n");
        EXPECT_NE(result.find(std::string("Duplicate function declaration '") + c.name +
                              "'; previously declared at "),
                  std::string::npos)
            << result;
    }
}

TEST_F(ModuleProgramTest, OsBringsFsAheadOfItsConstants) {
    auto program = loader::load_program(write("main.ol", "include \"std:os\"\ninclude \"std:fs\"\n"));
    ASSERT_TRUE(program.ok()) << program.error();
    std::vector<std::string> order;
    for (const Item& item : program->items) {
        // Collects only function and constant names, skipping includes and other items.
        if (const auto* fn = item.as<FunctionDecl>()) order.push_back(fn->name);
        else if (const auto* stmt = item.as<Stmt>(); stmt && stmt->as<LetStmt>())
            order.push_back(stmt->as<LetStmt>()->name);
    }
    ASSERT_GE(order.size(), 14u);
    // fs declares 12 functions, so positions 0 to 11 hold fs's names from read_file to is_file,
    // and os's first constant follows at 12. The later include of fs adds no second copy.
    EXPECT_EQ(order[0], "read_file");  // fs first, once, though included again below
    EXPECT_EQ(order[11], "is_file");
    EXPECT_EQ(order[12], "OS_NAME");
    EXPECT_EQ(std::count(order.begin(), order.end(), "read_file"), 1);
}

// Typical uses, including the method forms the structs are meant for.
TEST_F(ModuleProgramTest, UserProgramsCallTheModulesAsDocumented) {
    struct Case {
        const char* what;
        const char* source;
    };
    // Each source only has to load and type-check; nothing runs, so calls such as tcp_connect and
    // exec are only checked. A struct value can call a function named Type_method as value.method:
    // client.send resolves to TcpClient_send, and c.send_int to send_int on Channel. spawn takes
    // the worker function's name as a string, packet.0 reads the first tuple element, and
    // page.status_code reads a field.
    const std::vector<Case> cases = {
        {"string and math",
         "include \"std:string\"\ninclude \"std:math\"\n"
         "let s: String = int_to_str(pow_int(2, 10)) + repeat_str(\"a\", 3)\n"
         "let parts: [String] = split_str(trim_str(s), \",\")\n"
         "let f: Float = floor(PI * E) + abs_float(-1.5)\n"
         "let b: Bool = is_odd(clamp_int(sign_int(-3), 0, 5))\n"},
        {"test and sys",
         "include \"std:test\"\ninclude \"std:sys\"\n"
         "assert_eq_string(VERSION, \"1.0.0\", \"version\")\nassert_eq_bool(true, true, \"b\")\ninfo()\n"},
        {"os and fs",
         "include \"std:os\"\n"
         "if is_linux() or is_windows():\n    let ok: Bool = write_file(\"x\" + PATH_SEP + \"y\", LINE_SEP)\n"
         "let args: [String] = get_args()\nexit(0)\n"},
        {"threads and channels",
         "include \"std:thread\"\n"
         "fn worker(n: Int) -> Int:\n    return n * 2\n"
         "let t = spawn(\"worker\", 21)\nlet c = new_channel()\n"
         "let sent: Bool = c.send_int(1)\nlet got: Int = c.recv_int()\nc.close()\n"
         "let result: Int = t.join()\n"},
        {"net methods",
         "include \"std:net\"\n"
         "let client = tcp_connect(\"127.0.0.1\", 8080)\nlet n: Int = client.send(\"hi\")\n"
         "let reply: String = client.recv(64)\nclient.close()\n"
         "let server = tcp_listen(8080)\nlet peer: TcpClient = server.accept()\nserver.close()\n"
         "let udp = udp_bind(9000)\nlet packet: (String, String, Int) = udp.recv_from(512)\n"
         "let sent: Int = udp.send_to(\"127.0.0.1\", 9001, packet.0)\n"
         "let page: HttpResponse = http_get(url_encode(\"a b\"))\nlet code: Int = page.status_code\n"},
        {"json",
         "include \"std:json\"\n"
         "let raw = \"{}\"\nif is_valid(raw) and get_type(raw, \"k\") == \"number\":\n"
         "    let total: Float = to_float(get_int(raw, \"k\")) + get_float(raw, \"f\")\n"
         "    let text: String = stringify_float(total) + stringify_bool(get_bool(raw, \"b\"))\n"},
        {"io and time",
         "include \"std:io\"\ninclude \"std:time\"\n"
         "let name: String = read_line(\"name? \")\nlet n: Int = read_int(\"n? \") + get_int()\n"
         "sleep(now_ms() - ticks_ms())\n"},
    };
    // check_source replaces main.ol for each row, so one row's entry cannot affect another.
    for (const Case& c : cases) EXPECT_EQ(check_source(c.source), "ok") << c.what;
}

}  // namespace
