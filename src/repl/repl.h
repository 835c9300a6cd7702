// The interactive prompt of `orlith repl`: one tree-walking interpreter kept
// alive between inputs. A line, or a block of lines closed by an empty line,
// is lexed, parsed and run item by item with no type check; definitions are
// announced and values echoed.
//
//   Repl repl;
//   repl.start();   // until ":exit", ":quit", ":q" or the end of input
//
// The interpreter recurses once per call of the code it runs, so start (and
// evaluate_chunk) belong on a thread with a program-sized stack.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/interpreter.h"

namespace orlith {

class Repl {
public:
    Repl();

    // Reads and runs input from standard input until the user quits or the
    // input ends.
    void start();

    // Runs one chunk of source text; reports everything itself (results on
    // standard output, errors on standard error).
    void evaluate_chunk(std::string_view text);

    // The interpreter holding every binding made so far.
    Interpreter& interpreter() { return *interpreter_; }
    // The chunks that parsed, in order; emptied by ":reset".
    const std::vector<std::string>& history() const { return history_; }

private:
    // A fresh interpreter, and what its built-in bindings show as, so
    // ":globals" can leave out the names nobody has rebound.
    void reset();
    // A colon command; false when it ends the prompt.
    bool command(const std::string& line);
    void list_globals();
    void run_item(const Item& item);
    void run_statement(const Stmt& stmt);
    void run_include(const IncludeDecl& include);

    std::unique_ptr<Interpreter> interpreter_;
    std::map<std::string, std::string, std::less<>> predefined_;
    std::vector<std::string> history_;
};

}  // namespace orlith
