/*
 * Runs Orlith tests and prints a line per test and a summary. TestRunner::run picks the files: the
 * target file, the ".ol" files under a target folder, or the default search. A Run object then
 * loads and type-checks each file once, keeps the test functions that pass the filter, and runs
 * each one on a clone of the program with a call of that function appended. A test runs on the
 * interpreter in its own thread, or is compiled and run on the virtual machine. Its output is
 * captured unless nocapture is set and is shown only when the test fails. Run's counts feed the
 * summary, and run returns true when anything failed.
 */
#include <algorithm>
#include <cstdio>

#include "bytecode/compiler/compiler.h"
#include "interpreter/interpreter.h"
#include "loader/loader.h"
#include "platform/file_walk.h"
#include "platform/fs.h"
#include "platform/thread.h"
#include "platform/utf8.h"
#include "runtime/console.h"
#include "runtime/sinks.h"
#include "runtime/system.h"
#include "semantics/type_checker.h"
#include "test_runner/test_runner.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Flushed at once so that "test name ... " is on screen before the test runs and before any output
// the test prints uncaptured.
void out(std::string_view text) {
    runtime::write_stdout(text);
    runtime::flush_stdout();
}

// The newline is added first so that each error goes out in a single write to stderr.
void err_line(std::string_view text) {
    std::string line(text);
    line += '\n';
    runtime::write_stderr(line);
}

// File and folder names as the runner's own lines print them: no control
// character in a name reaches the terminal as it is.
std::string shown(const fs::path& path) { return utf8::escape_controls(platform::path_to_utf8(path)); }

std::string since(Clock::time_point start) {
    return test_runner::format_duration(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start));
}

// A file directly in the working folder that the default search takes.
bool is_test_file_name(const fs::path& name) {
    const std::string text = platform::path_to_utf8(name);
    // Names that are not valid UTF-8 are skipped; "test_a.ol" and "a_test.ol" qualify, while
    // "test.ol" does not.
    if (!utf8::is_valid(text) || text.size() <= 4 || !text.ends_with(".ol")) return false;
    return text.starts_with("test_") || text.ends_with("_test.ol");
}

std::vector<fs::path> default_test_files() {
    std::vector<fs::path> files;
    std::error_code ec;
    // The "tests" folder is searched recursively; if its status cannot be read, it is left out.
    if (fs::is_directory("tests", ec)) TestRunner::collect_ol_files("tests", files);
    // Only the working folder's direct entries are read; an error while listing stops there but
    // keeps the files already found.
    fs::directory_iterator it(".", ec);
    if (!ec) {
        while (it != fs::directory_iterator()) {
            const fs::directory_entry entry = *it;
            std::error_code kind_error;
            // An entry whose type cannot be read is skipped; kind_error is not reported.
            if (entry.is_regular_file(kind_error) && is_test_file_name(entry.path().filename())) {
                files.push_back(entry.path());
            }
            it.increment(ec);
            if (ec) break;
        }
    }
    // Sorted so that files run in path order; unique drops a path listed twice.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// The program of one test: the file's items and a call of the test.
Program with_call(const Program& program, const std::string& name) {
    // Each test gets its own copy, so the program loaded for the file stays unchanged for the
    // tests after it.
    Program test = program.clone();
    const Span origin = Span::at(1, 1);
    CallExpr call;
    call.callee = make_expr(Expr{IdentifierExpr{name}, origin});
    Stmt stmt;
    stmt.node = ExprStmt{Expr{std::move(call), origin}};
    stmt.span = origin;
    test.items.push_back(Item{std::move(stmt)});
    return test;
}

struct Counts {
    std::size_t passed = 0;
    std::size_t failed = 0;
};

// Run keeps its counts across all files; options_ refers to the TestRunner, which run() keeps
// alive while the Run object exists.
class Run {
public:
    explicit Run(const TestRunner& options) : options_(options) {}

    void file(const fs::path& path) {
        Result<Program> program = loader::load_program(path);
        if (!program) {
            err_line("Error loading test file '" + shown(path) + "': " + program.error());
            // A file that fails to load or to type-check counts as one failure, however many tests
            // it holds.
            ++counts.failed;
            return;
        }
        TypeChecker checker;
        if (auto checked = checker.check_program(program.value()); !checked) {
            err_line("Type check error in '" + shown(path) + "': " + checked.error().to_string());
            ++counts.failed;
            return;
        }
        std::vector<std::string> tests;
        for (const Item& item : program->items) {
            const auto* fn = item.as<FunctionDecl>();
            if (!fn || !test_runner::is_test_name(fn->name)) continue;
            // The filter is a substring match; tests that do not match are skipped and counted
            // neither as passed nor as failed.
            if (options_.filter && fn->name.find(*options_.filter) == std::string::npos) continue;
            tests.push_back(fn->name);
        }
        // A file with no selected tests prints nothing.
        if (tests.empty()) return;
        out("\nrunning " + std::to_string(tests.size()) + (tests.size() == 1 ? " test" : " tests") + " from " +
            shown(path) + " [" +
            (options_.use_vm ? "vm" : "interpreter") + "]\n");
        for (const std::string& name : tests) test(program.value(), name);
    }

    Counts counts;

private:
    void test(const Program& program, const std::string& name) {
        out("test " + name + " ... ");
        const Program test_program = with_call(program, name);
        VmOutputSink sink;
        // A null sink lets the test write to the console; otherwise its lines are collected in the
        // vector.
        if (!options_.nocapture) sink = std::make_shared<std::vector<std::string>>();
        // The clock starts before compiling, so a test on the VM is timed with its compilation
        // included.
        const Clock::time_point start = Clock::now();
        if (options_.use_vm) {
            on_vm(test_program, sink, start);
        } else {
            on_interpreter(test_program, sink, start);
        }
    }

    // The interpreter recurses once per call of the test, so it runs on a
    // thread with a program-sized stack. Its result value is not examined.
    void on_interpreter(const Program& program, const VmOutputSink& sink, Clock::time_point start) {
        // The trap is in place for the whole run, so an exit request the test makes is recorded
        // instead of ending the process; exited reads it afterwards.
        const runtime::ExitTrap trap;
        std::optional<Result<std::int64_t, RuntimeError>> result;
        Result<platform::NativeThread> thread = platform::start_thread([&] {
            try {
                Interpreter interpreter;
                if (sink) interpreter.with_output_sink(sink);
                result.emplace(interpreter.interpret(program));
            } catch (const runtime::ExitRequest&) {
                // The trap holds the status.
            }
        });
        if (!thread) {
            fail("FAILED (" + since(start) + ")\n  Runtime error: cannot start the test's thread: " + thread.error() +
                     "\n",
                 sink);
            return;
        }
        // Joined before result and trap are read, because the thread writes both through the
        // lambda's references.
        thread.value().join();
        if (exited(trap, sink, start)) return;
        // No result and no exit code means the thread's body did not finish normally.
        if (!result) {
            fail("FAILED (" + since(start) + ")\n  Runtime error: the test's thread ended abnormally\n", sink);
        } else if (!*result) {
            fail("FAILED (" + since(start) + ")\n  Runtime error: " + result->error().to_string() + "\n", sink);
        } else {
            passed(start);
        }
    }

    void on_vm(const Program& program, const VmOutputSink& sink, Clock::time_point start) {
        Compiler compiler;
        Result<BytecodeProgram> image = compiler.compile_program(program);
        if (!image) {
            // Nothing has run yet, so there is no captured output to show.
            fail("FAILED (" + since(start) + ")\n  Compilation error: " + image.error() + "\n", nullptr);
            return;
        }
        const runtime::ExitTrap trap;
        std::optional<Result<std::int64_t, VmError>> result;
        try {
            OrlithVM vm;
            // Each test is capped at 10,000,000 cycles.
            vm.set_cycle_limit(test_runner::kCycleLimit);
            if (sink) vm.with_output_sink(sink);
            // Runs on the calling thread, unlike the interpreter path.
            result.emplace(vm.execute(image.value()));
        } catch (const runtime::ExitRequest&) {
            // The trap holds the status.
        }
        if (exited(trap, sink, start)) return;
        if (!*result) {
            fail("FAILED (" + since(start) + ")\n  Runtime error: " + result->error().display() + "\n", sink);
        } else if (result->value() != 0) {
            fail("FAILED (" + since(start) + ") (returned non-zero exit code: " + std::to_string(result->value()) +
                     ")\n",
                 sink);
        } else {
            passed(start);
        }
    }

    // A test that asked to end the process (os_exit, on any of its threads)
    // ends only itself, and fails: the run goes on.
    bool exited(const runtime::ExitTrap& trap, const VmOutputSink& sink, Clock::time_point start) {
        const std::optional<std::int32_t> code = trap.exit_code();
        if (!code) return false;
        fail("FAILED (" + since(start) + ") (exited with code " + std::to_string(*code) + ")\n", sink);
        return true;
    }

    void passed(Clock::time_point start) {
        out("ok (" + since(start) + ")\n");
        ++counts.passed;
    }

    void fail(const std::string& report, const VmOutputSink& captured) {
        std::string text = report;
        // Threads the test left running may still be writing.
        const std::vector<std::string> lines = runtime::captured_lines(captured);
        if (!lines.empty()) {
            text += "  --- captured output ---\n";
            for (const std::string& line : lines) text += "  " + line + "\n";
        }
        out(text);
        ++counts.failed;
    }

    const TestRunner& options_;
};

}  // namespace

TestRunner TestRunner::with_target(std::string_view path) && {
    target = platform::path_from_utf8(path);
    return std::move(*this);
}

TestRunner TestRunner::with_filter(std::string_view text) && {
    filter = std::string(text);
    return std::move(*this);
}

// The predicate accepts every file, so each ".ol" file found is kept.
void TestRunner::collect_ol_files(const fs::path& folder, std::vector<fs::path>& list) {
    platform::collect_files_recursive(folder, ".ol", [](const fs::path&) { return true; }, list);
}

bool TestRunner::run() && {
    const Clock::time_point start = Clock::now();
    // Built-ins are registered before any machine is created, as the built-in table requires.
    vm_builtins::register_all();

    std::vector<fs::path> files;
    std::error_code ec;
    // A target that names a file runs even when its name has no ".ol" suffix or test pattern.
    if (target && fs::is_regular_file(*target, ec)) {
        files.push_back(*target);
    } else if (target && fs::is_directory(*target, ec)) {
        collect_ol_files(*target, files);
    } else if (target) {
        // A mistyped target must not pass as a run of the default tests.
        err_line("Error: Test target '" + shown(*target) + "' not found");
        // A missing target returns true, the same as a failed run.
        return true;
    } else {
        files = default_test_files();
    }
    if (files.empty()) {
        out("No Orlith test files found.\n"
            "Place your tests in 'tests/*.ol' or specify a file/directory: 'orlith test <path>'\n");
        // Finding no files prints a hint and is not treated as a failure.
        return false;
    }

    Run run(*this);
    for (const fs::path& file : files) run.file(file);

    const Counts& counts = run.counts;
    out(std::string("\ntest result: ") + (counts.failed == 0 ? "ok" : "FAILED") + ". " +
        std::to_string(counts.passed) + " passed; " + std::to_string(counts.failed) + " failed; 0 ignored; finished in " +
        since(start) + "\n");
    return counts.failed != 0;
}

namespace test_runner {

bool is_test_name(std::string_view name) {
    // More than four bytes, so "test_" or "_test" alone is not a test, while "test_a" is.
    return name.size() > 4 && (name.starts_with("test_") || name.ends_with("_test"));
}

}  // namespace test_runner

}  // namespace orlith
