/*
 * Runs the interactive prompt. start reads lines from standard input, sends colon lines to
 * command, and gathers lines that open a block until an empty line; each single line or joined
 * block goes to evaluate_chunk. evaluate_chunk lexes and parses the text, then run_item hands each
 * item to the interpreter as a definition, a statement or an include, echoing results on standard
 * output and errors on standard error. All bindings live in interpreter_, which reset replaces.
 * predefined_ records how the fresh interpreter's built-ins display, so list_globals can skip the
 * ones left untouched.
 */
#include "repl/repl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lexer/lexer.h"
#include "loader/loader.h"
#include "parser/parser.h"
#include "platform/fs.h"
#include "runtime/console.h"

namespace orlith {
namespace {

// Flushes after every write so the text appears before the next line is read.
void out(std::string_view text) {
    runtime::write_stdout(text);
    runtime::flush_stdout();
}

void write_err(std::string_view text) { runtime::write_stderr(text); }

constexpr std::string_view kHelp =
    "Orlith REPL Commands:\n"
    "  :help, :h      Show this help message\n"
    "  :exit, :q      Exit the REPL\n"
    "  :clear         Clear console screen\n"
    "  :globals       List all active variables and functions\n"
    "  :reset         Reset environment and active variables\n"
    "\n"
    "You can evaluate expressions, define variables (`let x = 10`),\n"
    "define multi-line functions, and invoke `show(...)`.\n";

// Erase the screen, cursor to the top left.
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[1;1H";

// A line opens a block when it ends with ":" or is indented.
bool opens_block(const std::string& line) {
    // Example: "fn f(x):" or "    return x" starts a block, so the line is held in pending instead
    // of being run alone.
    return line.ends_with(':') || line.starts_with("    ") || line.starts_with('\t');
}

// The name a definition item binds, and how it is announced.
struct Definition {
    // Points into the parsed item, so a Definition is only valid while that item lives.
    const std::string* name;
    const char* announcement;
};

// Only function, extern function and struct declarations count as definitions; any other item
// gives nullopt and is run as a statement or include by the caller.
std::optional<Definition> definition_of(const Item& item) {
    if (const auto* fn = item.as<FunctionDecl>()) return Definition{&fn->name, "Defined function '"};
    if (const auto* ext = item.as<ExternFunctionDecl>()) return Definition{&ext->name, "Declared extern function '"};
    if (const auto* decl = item.as<StructDecl>()) return Definition{&decl->name, "Defined struct '"};
    return std::nullopt;
}

}  // namespace

// Building through reset gives a fresh interpreter and fills predefined_ before the first input.
Repl::Repl() { reset(); }

void Repl::reset() {
    interpreter_ = std::make_unique<Interpreter>();
    predefined_.clear();
    // Recorded right after construction, so every name here is one the interpreter bound itself;
    // list_globals compares against these displays.
    for (auto& [name, value] : interpreter_->globals().all_bindings()) predefined_.emplace(name, value.display());
    // History is cleared with the bindings, so it holds only chunks run against the current
    // interpreter.
    history_.clear();
}

void Repl::start() {
    out("Orlith 1.0.0 Interactive REPL\n"
        "Type ':help' for commands, ':exit' or Ctrl+C to quit.\n\n");
    // Lines of an open block; while non-empty, the prompt shows "... " and each non-empty line is
    // queued.
    std::vector<std::string> pending;
    for (;;) {
        runtime::write_stdout_prompt(pending.empty() ? "orlith> " : "... ");
        // The same reader as the input built-ins, so a chunk that reads
        // input takes the lines typed after it.
        errno = 0;
        std::string line = runtime::read_line(stdin);
        // An empty result with the stream in error is a read failure; errno is zeroed before the
        // read so an older value is not reported, and EIO is used when the read set none.
        if (line.empty() && std::ferror(stdin)) {
            write_err("Error reading input: " + std::string(std::strerror(errno ? errno : EIO)) + "\n");
            return;
        }
        // End of input with nothing read ends the prompt.
        if (line.empty() && std::feof(stdin)) {
            out("\nGoodbye!\n");
            return;
        }
        if (!pending.empty()) {
            if (!line.empty()) {
                pending.push_back(std::move(line));
                continue;
            }
            std::string chunk;
            for (std::size_t i = 0; i < pending.size(); ++i) {
                if (i > 0) chunk += '\n';
                chunk += pending[i];
            }
            pending.clear();
            evaluate_chunk(chunk);
            continue;
        }
        // Colon commands are only recognised outside a block; inside one, a line starting with ':'
        // is queued as source.
        if (line.starts_with(':')) {
            if (!command(line)) return;
        } else if (opens_block(line)) {
            pending.push_back(std::move(line));
        } else if (!line.empty()) {
            // A blank line outside a block does nothing.
            evaluate_chunk(line);
        }
    }
}

bool Repl::command(const std::string& line) {
    // Only exact matches count, so ":q " with a trailing space is an unknown command.
    if (line == ":exit" || line == ":quit" || line == ":q") {
        out("Goodbye!\n");
        return false;
    }
    if (line == ":help" || line == ":h") {
        out(kHelp);
    } else if (line == ":clear") {
        out(kClearScreen);
    } else if (line == ":globals") {
        list_globals();
    } else if (line == ":reset") {
        reset();
        out("Environment reset.\n");
    } else {
        out("Unknown REPL command '" + line + "'. Type ':help' for available commands.\n");
    }
    return true;
}

void Repl::list_globals() {
    std::string listing;
    for (const auto& [name, value] : interpreter_->globals().all_bindings()) {
        // These two names are always left out, whatever they are bound to.
        if (name == "print" || name == "show") continue;
        // A built-in still bound as the interpreter bound it is no user binding.
        const auto predefined = predefined_.find(name);
        // A predefined name is hidden only while it is still a built-in with the display recorded
        // at reset; rebinding it to anything else makes it listed.
        if (predefined != predefined_.end() && value.kind() == ValueKind::BuiltinFunction &&
            value.display() == predefined->second) {
            continue;
        }
        // Functions are listed by their own name and parameters, e.g. "  fn add(a, b)"; other
        // values as "  name = display".
        if (value.kind() == ValueKind::Function) {
            const FnValue& fn = value.as_function();
            std::string params;
            for (std::size_t i = 0; i < fn.params.size(); ++i) {
                if (i > 0) params += ", ";
                params += fn.params[i];
            }
            listing += "  fn " + fn.name + "(" + params + ")\n";
        } else {
            listing += "  " + name + " = " + value.display() + "\n";
        }
    }
    if (listing.empty()) {
        out("No user-defined variables or functions in active session.\n");
    } else {
        out("Active Session Bindings:\n" + listing);
    }
}

void Repl::evaluate_chunk(std::string_view text) {
    // Copied so the lexer always gets text ending in a newline: "1 + 2" becomes "1 + 2\n".
    std::string source(text);
    if (!source.ends_with('\n')) source += '\n';
    auto tokens = Lexer(source).tokenize();
    // A lex or parse error is reported before any item runs, and the chunk is not added to
    // history.
    if (!tokens) {
        write_err(tokens.error().to_string() + "\n");
        return;
    }
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) {
        write_err(program.error().to_string() + "\n");
        return;
    }
    // Items run in order, and a runtime failure in one does not stop the next; the chunk enters
    // history once it parsed, whatever its items did.
    for (const Item& item : program->items) run_item(item);
    history_.emplace_back(text);
}

void Repl::run_item(const Item& item) {
    if (const std::optional<Definition> definition = definition_of(item)) {
        // Binds first, then announces, e.g. "Defined function 'f'".
        interpreter_->define_item(item);
        out(definition->announcement + *definition->name + "'\n");
    } else if (const auto* stmt = item.as<Stmt>()) {
        run_statement(*stmt);
    } else if (const auto* include = item.as<IncludeDecl>()) {
        run_include(*include);
    }
}

namespace {

void outside_loop(std::string_view word) { write_err("Error: '" + std::string(word) + "' outside loop\n"); }

}  // namespace

void Repl::run_statement(const Stmt& stmt) {
    // An expression's value is echoed unless it is Unit.
    if (const auto* expr = stmt.as<ExprStmt>()) {
        Result<Value, RuntimeError> value = interpreter_->eval_expr(expr->expr);
        if (!value) {
            write_err(value.error().to_string() + "\n");
        } else if (!value->is_unit()) {
            out(value->display() + "\n");
        }
        return;
    }
    // A break or continue that reaches the prompt, from wherever it stands
    // in the statement, comes back as its signal and is answered below.
    Result<ControlFlow, RuntimeError> flow = interpreter_->eval_prompt_stmt(stmt);
    if (!flow) {
        write_err(flow.error().to_string() + "\n");
        return;
    }
    switch (flow->kind) {
        case ControlFlow::Normal: {
            // After a let or an assignment, the name is read back from the globals and echoed,
            // e.g. "x = 10"; other normal statements print nothing.
            const std::string* name = nullptr;
            if (const auto* let = stmt.as<LetStmt>()) name = &let->name;
            if (const auto* assign = stmt.as<AssignStmt>()) name = &assign->name;
            if (!name) return;
            if (std::optional<Value> value = interpreter_->globals().get(*name)) {
                out(*name + " = " + value->display() + "\n");
            }
            return;
        }
        // A return reaching the prompt echoes its value as an expression would.
        case ControlFlow::Return:
            if (!flow->value.is_unit()) out(flow->value.display() + "\n");
            return;
        case ControlFlow::Break:
            return outside_loop("break");
        case ControlFlow::Continue:
            return outside_loop("continue");
    }
}

void Repl::run_include(const IncludeDecl& include) {
    // A load failure reports the loader's message and binds nothing from that file.
    Result<Program> program = loader::load_program(platform::path_from_utf8(include.path));
    if (!program) {
        write_err(program.error() + "\n");
        return;
    }
    // The included program runs silently: definitions bound, statement
    // values discarded, only failures reported.
    for (const Item& item : program->items) {
        if (definition_of(item)) {
            interpreter_->define_item(item);
        } else if (const auto* stmt = item.as<Stmt>()) {
            // Uses eval_stmt, not eval_prompt_stmt, and only the error of the returned flow is
            // looked at.
            Result<ControlFlow, RuntimeError> flow = interpreter_->eval_stmt(*stmt);
            if (!flow) write_err(flow.error().to_string() + "\n");
        }
    }
    // Printed once every item has run, even when some of them failed.
    out("Included '" + include.path + "'\n");
}

}  // namespace orlith
