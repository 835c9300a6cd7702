// orlith_builtins_doc: writes docs/builtins.md from the built-in name list,
// the checker's signature table, the standard-library module sources and the
// one-line descriptions of builtin_descriptions.txt.
//
//   orlith_builtins_doc DESCRIPTIONS OUTPUT          writes OUTPUT
//   orlith_builtins_doc --check DESCRIPTIONS OUTPUT  fails when OUTPUT differs
//
// The descriptions file: "# comment" lines, "[Family]" or "[std:module]"
// section lines, and entries "name | description". A built-in without a
// signature row (or with rules of its own in the checker) gives its
// signature by hand: "name | signature | description". A built-in that no
// module function names the parameters of gives their names after its own:
// "name(a, b) | description" (the types come from the signature row). A
// module function that only passes its parameters on to a built-in needs no
// entry. In a module section a name may hold one "*" standing for any text;
// the first entry that matches a function or a module constant (a top-level
// `let`) describes it. Every built-in, module function and constant must be
// described and every entry used, so the document cannot drift from the
// code.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "builtins/builtins.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "semantics/builtin_signatures.h"
#include "stdlib/embedded_text.h"

namespace {

using namespace orlith;

struct Entry {
    std::string name;
    std::vector<std::string> param_names;  // written after the name: "name(a, b)"
    std::optional<std::string> signature;
    std::string description;
    int line = 0;
    bool used = false;
};

struct Section {
    std::string title;
    std::vector<Entry> entries;
};

struct Failure {
    std::string message;
};

std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

std::vector<Section> read_descriptions(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Failure{"cannot read " + path};
    std::vector<Section> sections;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        if (text.front() == '[' && text.back() == ']') {
            sections.push_back({text.substr(1, text.size() - 2), {}});
            continue;
        }
        if (sections.empty()) throw Failure{path + ":" + std::to_string(number) + ": entry before any section"};
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t bar; (bar = text.find(" | ", start)) != std::string::npos; start = bar + 3)
            fields.push_back(trim(std::string_view(text).substr(start, bar - start)));
        fields.push_back(trim(std::string_view(text).substr(start)));
        if (fields.size() < 2 || fields.size() > 3 || fields.front().empty() || fields.back().empty())
            throw Failure{path + ":" + std::to_string(number) + ": expected 'name | description' or 'name | signature | description'"};
        Entry e{fields[0], {}, std::nullopt, fields.back(), number};
        if (fields.size() == 3) e.signature = fields[1];
        if (auto open = e.name.find('('); open != std::string::npos) {
            if (e.name.back() != ')' || e.signature)
                throw Failure{path + ":" + std::to_string(number) + ": expected 'name(parameter, ...) | description'"};
            std::string_view list = std::string_view(e.name).substr(open + 1, e.name.size() - open - 2);
            for (std::size_t comma; !list.empty(); list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1)) {
                comma = list.find(',');
                e.param_names.push_back(trim(list.substr(0, comma)));
                if (e.param_names.back().empty())
                    throw Failure{path + ":" + std::to_string(number) + ": empty parameter name"};
            }
            e.name.resize(open);
        }
        sections.back().entries.push_back(std::move(e));
    }
    return sections;
}

std::string sig_type(semantics::SigType t) {
    using semantics::SigType;
    switch (t) {
        case SigType::Int: return "Int";
        case SigType::Float: return "Float";
        case SigType::Bool: return "Bool";
        case SigType::String: return "String";
        case SigType::Any: return "Any";
        case SigType::Color: return "Color";
        case SigType::ListString: return "List[String]";
        case SigType::ListAny: return "List[Any]";
        case SigType::StringStringIntTuple: return "(String, String, Int)";
        case SigType::None:
        case SigType::Unit: break;
    }
    return "Unit";
}

std::string annotation(const TypeAnnotation& t) {
    if (t.name == "Tuple") {
        std::string s = "(";
        for (std::size_t i = 0; i < t.args.size(); ++i) s += (i ? ", " : "") + annotation(t.args[i]);
        return s + ")";
    }
    return t.to_string();
}

struct ModuleFunction {
    const FunctionDecl* decl;
    std::optional<BuiltinId> forwards_to;  // the body only passes the parameters on to this built-in
};

// A top-level `let` of a module, with its value as written.
struct ModuleConstant {
    std::string name;
    std::string value;
};

struct Module {
    std::string name;
    std::string text;
    Program program;
    std::vector<ModuleFunction> functions;
    std::vector<ModuleConstant> constants;
};

// The source text of a one-line span.
std::string span_text(std::string_view source, const Span& span) {
    if (span.line != span.end_line) throw Failure{"a module constant's value spans several lines"};
    std::size_t start = 0;
    for (std::uint64_t line = 1; line < span.line; ++line) start = source.find('\n', start) + 1;
    return std::string(source.substr(start + span.column - 1, span.end_column - span.column + 1));
}

// The built-in a function's one-statement body calls with exactly the
// function's parameters, in order.
std::optional<BuiltinId> forwarded_builtin(const FunctionDecl& fn) {
    if (fn.body.statements.size() != 1) return std::nullopt;
    const Stmt& stmt = fn.body.statements.front();
    const Expr* call = nullptr;
    if (auto* r = stmt.as<ReturnStmt>(); r && r->value) call = &*r->value;
    if (auto* e = stmt.as<ExprStmt>()) call = &e->expr;
    const CallExpr* c = call ? call->as<CallExpr>() : nullptr;
    if (!c) return std::nullopt;
    auto* callee = c->callee->as<IdentifierExpr>();
    if (!callee || c->args.size() != fn.params.size()) return std::nullopt;
    for (std::size_t i = 0; i < c->args.size(); ++i) {
        auto* arg = c->args[i].as<IdentifierExpr>();
        if (!arg || arg->name != fn.params[i].name) return std::nullopt;
    }
    return builtins::lookup(callee->name);
}

std::vector<Module> read_modules() {
    std::vector<Module> modules;
    for (const auto& text : stdlib::builtin_module_texts()) {
        auto tokens = Lexer(std::string(text.text)).tokenize();
        if (!tokens) throw Failure{"std:" + std::string(text.name) + " does not lex"};
        auto program = Parser(std::move(tokens).value()).parse_program();
        if (!program) throw Failure{"std:" + std::string(text.name) + " does not parse"};
        modules.push_back({"std:" + std::string(text.name), std::string(text.text), std::move(program).value(), {}, {}});
    }
    for (auto& m : modules)
        for (const auto& item : m.program.items) {
            if (auto* fn = item.as<FunctionDecl>()) m.functions.push_back({fn, forwarded_builtin(*fn)});
            const Stmt* stmt = item.as<Stmt>();
            if (const LetStmt* let = stmt ? stmt->as<LetStmt>() : nullptr)
                m.constants.push_back({let->name, span_text(m.text, let->value.span)});
        }
    return modules;
}

// A name, or a pattern with one "*" standing for any text.
bool matches(std::string_view pattern, std::string_view name) {
    auto star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    auto prefix = pattern.substr(0, star), suffix = pattern.substr(star + 1);
    return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

std::string params_text(const FunctionDecl& fn) {
    std::string s;
    for (std::size_t i = 0; i < fn.params.size(); ++i)
        s += (i ? ", " : "") + fn.params[i].name + ": " + annotation(fn.params[i].type_annotation);
    return s;
}

std::string generate(std::vector<Section>& sections, const std::vector<Module>& modules) {
    // Parameter names of a built-in: those of a module function that passes its own on to it.
    std::map<BuiltinId, const FunctionDecl*> named_by;
    for (const auto& m : modules)
        for (const auto& f : m.functions)
            if (f.forwards_to) named_by.try_emplace(*f.forwards_to, f.decl);

    std::map<BuiltinId, const semantics::BuiltinSignatureRow*> rows;
    for (const auto& row : semantics::builtin_signature_rows()) rows[row.id] = &row;
    auto special = semantics::specially_checked_builtins();

    std::ostringstream out;
    out << "# Built-in and standard-library functions\n\n"
           "<!-- Generated by orlith_builtins_doc (tests/docs/builtins_doc.cpp) from the built-in list,\n"
           "     the checker's signature table, src/stdlib/modules and tests/docs/builtin_descriptions.txt.\n"
           "     Do not edit: change those and build the target builtins_doc. -->\n\n"
           "Built-in functions need no include. Standard-library functions come\n"
           "with `include \"std:NAME\"` (see [language.md](language.md#includes)).\n"
           "`Color` is the struct of `std:gui`; a result type is shown only when\n"
           "there is one. A module's structs come first, with their fields in the\n"
           "order their constructor takes them, then its constants (top-level\n"
           "`let`s) with their values as written.\n\n"
           "A text that names something outside the program (a path, a command,\n"
           "an environment variable's name or value, a host name, a font or sound\n"
           "file) and holds a NUL character names nothing, on every engine: the\n"
           "built-in fails as it fails for a missing file (false, -1, the empty\n"
           "text or list) and touches nothing, since the system would read the\n"
           "name only up to the NUL and take \"victim\\0.bak\" for \"victim\".\n\n"
           "Text that comes into a program from outside is always read as UTF-8:\n"
           "each byte that is not part of valid UTF-8 reads as U+FFFD and the rest\n"
           "is kept, on every engine. That holds for files read as text, lines and\n"
           "characters of console input, program arguments, environment values,\n"
           "the current folder's path, folder entries' names and data received\n"
           "from the network. So texts that differ only in such bytes read alike:\n"
           "two folder entries named \"a\" and byte FF, and \"a\" and byte FE, are\n"
           "listed as the same text, and neither opens by it. What `os_exec` runs\n"
           "writes to the program's own standard output; none of it comes into\n"
           "the program. (On Windows, where environment values and file names\n"
           "are UTF-16, half of a surrogate pair alone reads as U+FFFD.)\n";

    std::set<std::string> described;
    std::map<std::string, const Module*> by_name;
    for (const auto& m : modules) by_name[m.name] = &m;

    out << "\n# Built-in functions\n";
    for (auto& section : sections) {
        if (by_name.count(section.title)) continue;
        out << "\n## " << section.title << "\n\n";
        for (auto& e : section.entries) {
            auto id = builtins::lookup(e.name);
            if (!id) throw Failure{"line " + std::to_string(e.line) + ": '" + e.name + "' is not a built-in"};
            if (!described.insert(e.name).second)
                throw Failure{"line " + std::to_string(e.line) + ": '" + e.name + "' is described twice"};
            e.used = true;
            bool by_hand = !rows.count(*id) || std::find(special.begin(), special.end(), *id) != special.end();
            std::string signature;
            if (by_hand) {
                if (!e.signature)
                    throw Failure{"line " + std::to_string(e.line) + ": '" + e.name + "' has no signature row: write it"};
                signature = *e.signature;
            } else {
                if (e.signature)
                    throw Failure{"line " + std::to_string(e.line) + ": '" + e.name +
                                  "' has a signature row: remove the written signature"};
                const auto& row = *rows[*id];
                const FunctionDecl* names = named_by.count(*id) ? named_by[*id] : nullptr;
                if (names && !e.param_names.empty())
                    throw Failure{"line " + std::to_string(e.line) + ": '" + e.name +
                                  "' has its parameters named by a module function: remove the written names"};
                if (!e.param_names.empty() && e.param_names.size() != row.param_count())
                    throw Failure{"line " + std::to_string(e.line) + ": '" + e.name + "' takes " +
                                  std::to_string(row.param_count()) + " parameters"};
                signature = e.name + "(";
                for (std::size_t i = 0; i < row.param_count(); ++i) {
                    signature += i ? ", " : "";
                    if (names) signature += names->params[i].name + ": ";
                    if (!e.param_names.empty()) signature += e.param_names[i] + ": ";
                    signature += sig_type(row.params[i]);
                }
                signature += ")";
                if (row.result != semantics::SigType::Unit) signature += " -> " + sig_type(row.result);
            }
            out << "- `" << signature << "`: " << e.description;
            if (builtins::extern_only(*id)) out << " Reached only through `extern fn " << e.name << "(...)`.";
            out << "\n";
        }
    }
    for (const auto& info : builtins::kAll)
        if (!described.count(std::string(info.name)))
            throw Failure{"the built-in '" + std::string(info.name) + "' has no description"};

    out << "\n# Standard-library modules\n";
    for (const auto& m : modules) {
        Section* section = nullptr;
        for (auto& s : sections)
            if (s.title == m.name) section = &s;
        if (m.functions.empty() && m.constants.empty() && !section) continue;
        out << "\n## " << m.name << "\n\n";
        for (const auto& item : m.program.items)
            if (auto* st = item.as<StructDecl>()) {
                out << "- `struct " << st->name << "(";
                for (std::size_t i = 0; i < st->fields.size(); ++i)
                    out << (i ? ", " : "") << st->fields[i].name << ": " << annotation(st->fields[i].type_annotation);
                out << ")`\n";
            }
        auto entry_for = [&](const std::string& name) -> Entry* {
            if (section)
                for (auto& e : section->entries)
                    if (matches(e.name, name)) return &e;
            return nullptr;
        };
        // Constants in source order; a run of them with one description shares a line.
        for (std::size_t i = 0; i < m.constants.size();) {
            Entry* match = entry_for(m.constants[i].name);
            if (!match) throw Failure{m.name + ": the constant '" + m.constants[i].name + "' has no description"};
            match->used = true;
            out << "- ";
            for (std::size_t first = i; i < m.constants.size() && entry_for(m.constants[i].name) == match; ++i)
                out << (i > first ? ", " : "") << "`" << m.constants[i].name << " = " << m.constants[i].value << "`";
            out << ": " << match->description << "\n";
        }
        for (const auto& f : m.functions) {
            const std::string& name = f.decl->name;
            Entry* match = entry_for(name);
            std::string description;
            if (match) {
                match->used = true;
                description = match->description;
            } else if (f.forwards_to) {
                description = "Calls `" + std::string(builtins::name(*f.forwards_to)) + "`.";
            } else {
                throw Failure{m.name + ": the function '" + name + "' has no description"};
            }
            out << "- `" << name << "(" << params_text(*f.decl) << ")";
            if (f.decl->return_type) out << " -> " << annotation(*f.decl->return_type);
            out << "`: " << description << "\n";
        }
    }
    for (const auto& s : sections)
        for (const auto& e : s.entries)
            if (!e.used) throw Failure{"line " + std::to_string(e.line) + ": '" + e.name + "' describes nothing in " + s.title};
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool check = !args.empty() && args.front() == "--check";
    if (check) args.erase(args.begin());
    if (args.size() != 2) {
        std::cerr << "usage: orlith_builtins_doc [--check] DESCRIPTIONS OUTPUT\n";
        return 1;
    }
    try {
        auto sections = read_descriptions(args[0]);
        std::string text = generate(sections, read_modules());
        if (check) {
            std::ifstream in(args[1], std::ios::binary);
            std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (current != text) {
                std::cerr << args[1] << " is out of date: build the target builtins_doc to write it again\n";
                return 1;
            }
            return 0;
        }
        std::ofstream out(args[1], std::ios::binary);
        out << text;
        if (!out.flush()) throw Failure{"cannot write " + args[1]};
        return 0;
    } catch (const Failure& f) {
        std::cerr << "orlith_builtins_doc: " << f.message << "\n";
        return 1;
    }
}
