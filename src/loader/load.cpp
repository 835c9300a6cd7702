// Loading an entry point and expanding its includes, depth first, each file
// and module at its first include only.
#include <string>
#include <system_error>
#include <utility>

#include "lexer/lexer.h"
#include "loader/file_checks.h"
#include "loader/loader.h"
#include "parser/parser.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "stdlib/registry.h"

namespace orlith::loader {

namespace fs = std::filesystem;

namespace {

// The include prefixes. The two std forms mark a standard module, kLocal marks a file beside the
// including file, and kExt marks a package.
constexpr std::string_view kStdColon = "std:";
constexpr std::string_view kStdSlash = "std/";
constexpr std::string_view kLocal = "local:";
constexpr std::string_view kExt = "ext:";

// Accepts both spellings of a module include, such as "std:io" and "std/io". Whether the module
// exists is decided later by the registry.
bool is_module_text(std::string_view text) {
    return text.size() >= 4 && (text.starts_with(kStdColon) || text.starts_with(kStdSlash));
}

// Paths and include texts come from sources: no control character in them
// reaches a terminal as it is.
std::string display(const fs::path& path) { return utf8::escape_controls(platform::path_to_utf8(path)); }
std::string shown(std::string_view text) { return utf8::escape_controls(text); }

// "a -> b -> last"
std::string chain(const IncludeStack& stack, const fs::path& last) {
    // With a stack of {a.ol, b.ol} and last a.ol, the result is "a.ol -> b.ol -> a.ol", which
    // shows the whole loop.
    std::string out;
    for (const fs::path& entry : stack) {
        out += display(entry);
        out += " -> ";
    }
    return out + display(last);
}

// Paths compare component by component, so a match needs both sides in the same normalised form,
// as include_file and the module keys give.
bool on_stack(const IncludeStack& stack, const fs::path& path) {
    for (const fs::path& entry : stack) {
        if (entry == path) return true;
    }
    return false;
}

// Holds `path` on the include stack while its own includes are expanded.
class StackEntry {
public:
    StackEntry(IncludeStack& stack, fs::path path) : stack_(stack) { stack_.push_back(std::move(path)); }
    // The pop runs on every return, error returns included, so a failed include leaves the stack
    // as it found it.
    ~StackEntry() { stack_.pop_back(); }
    // A copy would pop the same entry twice.
    StackEntry(const StackEntry&) = delete;
    StackEntry& operator=(const StackEntry&) = delete;

private:
    IncludeStack& stack_;
};

// The lexer's or the parser's error in its text form.
Result<Program> parse_source(std::string text) {
    // The lexer and the parser each stop at their first error, so one source yields at most one
    // message.
    auto tokens = Lexer(std::move(text)).tokenize();
    if (!tokens) return err(tokens.error().to_string());
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) return err(program.error().to_string());
    return std::move(program).value();
}

Result<std::string> read_source(const fs::path& path) {
    Result<std::string> text = read_source_bytes(path);
    // Validity is checked only after a successful read. The UTF-8 failure then takes the same
    // "Could not read file" wrapping as a system error.
    if (text && !utf8::is_valid(*text)) text = err("file is not valid UTF-8 text");
    if (!text) return err("Could not read file '" + display(path) + "': " + text.error());
    return text;
}

// One load's shared state, and the expansion of a single include item into `out`.
class IncludeExpander {
public:
    // Holds references to the caller's include item, base folder, visited set, stack and output
    // vector. It is built as a temporary for one expand call.
    IncludeExpander(const IncludeDecl& include, const fs::path& base_dir, VisitedSet& visited,
                    IncludeStack& stack, stdlib::ModuleTexts modules, IncludedFiles files, std::vector<Item>& out)
        : include_(include), base_dir_(base_dir), visited_(visited), stack_(stack), modules_(modules),
          files_(files), out_(out) {}

    Result<void> expand() {
        // The dispatch order matters: std prefixes first, then "local:", then "ext:", and last a
        // bare text.
        const std::string_view text = utf8::trim(include_.path);
        if (is_module_text(text)) return include_module(text, true);
        if (text.size() >= kLocal.size() && text.starts_with(kLocal)) {
            // A "local:" text always resolves to a file against the including file's folder, even
            // when the rest of it looks like a module name.
            return include_file(base_dir_ / platform::path_from_utf8(utf8::trim(text.substr(kLocal.size()))));
        }
        if (text.size() >= kExt.size() && text.starts_with(kExt)) {
            return include_package(utf8::trim(text.substr(kExt.size())));
        }
        // A bare text names a module only when no such file or folder exists
        // in the working directory (where the text is looked up as written).
        const fs::path as_written = platform::path_from_utf8(text);
        // For example, a bare "math" is a module include only when nothing named "math" exists in
        // the working directory. Otherwise it is a file beside the including file.
        if (!detail::path_exists(as_written) && stdlib::canonicalize_std_name(text, modules_)) {
            return include_module(text, false);
        }
        return include_file(base_dir_ / as_written);
    }

private:
    // The include item's position, e.g. "3:1: ".
    std::string error_prefix() const {
        return std::to_string(include_.span.line) + ":" + std::to_string(include_.span.column) + ": ";
    }
    Err<std::string> include_error(const std::string& message) const {
        return err("Include error at " + error_prefix() + message);
    }
    Err<std::string> circular(const fs::path& path) const {
        return err("Circular include detected at " + error_prefix() + chain(stack_, path));
    }
    // Checked before each push, so includes never grow the stack past kMaxIncludeDepth entries.
    bool too_deep() const { return stack_.size() >= kMaxIncludeDepth; }
    Err<std::string> too_deep_error() const {
        return include_error("Includes nested more than " + std::to_string(kMaxIncludeDepth) + " levels deep");
    }

    // Items of nested includes already name their own file.
    void append(Program&& program, const std::string& origin) {
        for (Item& item : program.items) {
            // Only empty origins are filled, so an item from a nested include keeps the name of
            // its own file rather than the outer one.
            if (item.origin.empty()) item.origin = origin;
            out_.push_back(std::move(item));
        }
    }

    Result<void> include_module(std::string_view text, bool prefixed) {
        auto module = stdlib::get_std_module_source(text, modules_);
        if (!module) {
            // Only an unprefixed text falls back to a file. A "std:" or "std/" text fails and
            // lists the available modules.
            if (!prefixed) return include_file(base_dir_ / platform::path_from_utf8(text));
            return include_error("Unknown standard library module '" + shown(include_.path) +
                                 "'. Available standard modules: " + stdlib::available_module_list(modules_));
        }
        // The angle brackets keep a module's key apart from file paths in the shared visited set
        // and stack.
        const fs::path key = platform::path_from_utf8("<" + module->full_name + ">");
        // The cycle test must come before the visited test, because a module still being expanded
        // is already in visited (see below). A repeat then adds nothing, and depth is checked
        // last.
        if (on_stack(stack_, key)) return circular(key);
        if (visited_.contains(key)) return Ok{};
        if (too_deep()) return too_deep_error();
        StackEntry entry(stack_, key);
        // Marked before expanding, so a later include of this module anywhere in the same load
        // adds nothing.
        visited_.insert(key);
        // The module's own includes resolve against the including file's folder, not against any
        // folder of the module.
        auto parsed = parse_source(std::string(module->source));
        if (!parsed) return err(origin_prefix(module->full_name) + parsed.error());
        auto expanded = expand_program_items(*parsed, base_dir_, visited_, stack_, modules_, files_);
        if (!expanded) return err(std::move(expanded).error());
        append(std::move(*expanded), module->full_name);
        return Ok{};
    }

    Result<void> include_package(std::string_view rest) {
        std::string_view package = rest;
        std::optional<std::string_view> submodule;
        // Only the first slash splits the text, so "ext:pkg/a/b" gives the package "pkg" and the
        // submodule "a/b".
        if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
            package = utf8::trim(rest.substr(0, slash));
            submodule = utf8::trim(rest.substr(slash + 1));
        }
        // Catches "ext:" and "ext:/x", and a name made only of spaces, which trims to empty.
        if (package.empty()) return include_error("Empty package name in '" + shown(include_.path) + "'");
        auto dir = resolve_ext_package_dir(package, base_dir_);
        if (!dir) return include_error(dir.error());
        auto file = resolve_ext_target_file(*dir, package, submodule);
        if (!file) return include_error(file.error());
        return include_file(*file);
    }

    Result<void> include_file(const fs::path& joined) {
        // Normalised so that the stack and the visited set see one form per file, while the
        // messages still show the path as it was joined.
        const fs::path path = normalize_path(joined);
        if (!detail::path_exists(path)) {
            return include_error("Included file '" + shown(include_.path) + "' not found (looked at '" +
                                 display(joined) + "')");
        }
        // A folder, pipe or device that exists is refused only under RegularOnly, which
        // resolve_includes uses.
        if (files_ == IncludedFiles::RegularOnly && !detail::is_regular_file(path)) {
            return include_error("Included file '" + shown(include_.path) + "' is not a regular file (looked at '" +
                                 display(joined) + "')");
        }
        if (on_stack(stack_, path)) return circular(path);
        // A file already loaded is skipped without error, so a file included twice adds its items
        // once, at its first include.
        if (visited_.contains(path)) return Ok{};
        if (too_deep()) return too_deep_error();
        // The recursion runs through load_program_recursive into expand_program_items, which
        // builds a new IncludeExpander for each nested include.
        auto loaded = load_program_recursive(path, visited_, stack_, modules_, files_);
        if (!loaded) return err(std::move(loaded).error());
        append(std::move(*loaded), display(path));
        return Ok{};
    }

    const IncludeDecl& include_;
    const fs::path& base_dir_;
    VisitedSet& visited_;
    IncludeStack& stack_;
    stdlib::ModuleTexts modules_;
    IncludedFiles files_;
    std::vector<Item>& out_;
};

}  // namespace

Result<std::string> read_source_bytes(const fs::path& path) {
    // A path holding a NUL is refused before the system sees it, with the standard
    // invalid-argument message.
    if (detail::holds_nul(path)) return err(std::make_error_code(std::errc::invalid_argument).message());
    return platform::read_file(path, kSourceLimits);
}

namespace {

Result<Program> expand_items(const Program& program, const fs::path& base_dir, VisitedSet& visited,
                             IncludeStack& stack, stdlib::ModuleTexts modules, IncludedFiles files,
                             IncludeTrace* trace) {
    Program expanded;
    expanded.span = program.span;
    for (const Item& item : program.items) {
        const IncludeDecl* include = item.as<IncludeDecl>();
        if (!include) {
            // Items that are not includes are cloned, so the input program is left unchanged.
            expanded.items.push_back(item.clone());
            continue;
        }
        // Records where this include's items begin, so only those items are attributed to it.
        const std::size_t first = expanded.items.size();
        auto done = IncludeExpander(*include, base_dir, visited, stack, modules, files, expanded.items).expand();
        if (!done) {
            // Records the top-level include even when the failure arose inside a file it pulled
            // in.
            if (trace) trace->failed = include->span;
            return err(std::move(done).error());
        }
        if (!trace) continue;
        for (std::size_t i = first; i < expanded.items.size(); ++i) {
            // try_emplace keeps the first include that brought each origin. Because files load
            // only once, a later include of the same origin adds no items anyway.
            trace->brought_by.try_emplace(expanded.items[i].origin, include->span);
        }
    }
    return expanded;
}

}  // namespace

Result<Program> expand_program_items(const Program& program, const fs::path& base_dir, VisitedSet& visited,
                                     IncludeStack& stack, stdlib::ModuleTexts modules, IncludedFiles files) {
    return expand_items(program, base_dir, visited, stack, modules, files, nullptr);
}

Result<Program> load_program_recursive(const fs::path& path, VisitedSet& visited, IncludeStack& stack,
                                       stdlib::ModuleTexts modules, IncludedFiles files) {
    // Catches a path already on the stack when this is called directly; include_file checks the
    // same before calling.
    if (on_stack(stack, path)) return err("Circular include detected: " + chain(stack, path));
    auto text = read_source(path);
    if (!text) return err(std::move(text).error());
    auto parsed = parse_source(std::move(*text));
    if (!parsed) return err(origin_prefix(display(path)) + parsed.error());
    fs::path base_dir = path.parent_path();
    // The parent of a bare file name is empty, so "." stands for the working directory.
    if (base_dir.empty()) base_dir = ".";
    // Pushed only after a successful read and parse, and popped when this function returns.
    StackEntry entry(stack, path);
    // Inserted before expansion, so a later include of this file is skipped, while a nested
    // include of it still hits the cycle check.
    visited.insert(path);
    return expand_program_items(*parsed, base_dir, visited, stack, modules, files);
}

Result<Program> load_program(const fs::path& path, stdlib::ModuleTexts modules) {
    // Sanitised and trimmed only for the module test. A file path is normalised and loaded as
    // given.
    const std::string written = utf8::sanitize(platform::path_to_utf8(path));
    const std::string_view text = utf8::trim(written);
    VisitedSet visited;
    IncludeStack stack;
    if (!is_module_text(text)) return load_program_recursive(normalize_path(path), visited, stack, modules);

    auto module = stdlib::get_std_module_source(text, modules);
    if (!module) {
        return err("Unknown standard library module '" + shown(written) +
                   "'. Available: " + stdlib::available_module_list(modules));
    }
    auto parsed = parse_source(std::string(module->source));
    if (!parsed) return err(origin_prefix(module->full_name) + parsed.error());
    // A module entry point resolves its includes against the working directory and is never put on
    // the stack or in the visited set itself.
    return expand_program_items(*parsed, ".", visited, stack, modules);
}

Result<Program> resolve_includes(const Program& program, const fs::path& base_dir, stdlib::ModuleTexts modules,
                                 IncludeTrace* trace) {
    VisitedSet visited;
    IncludeStack stack;
    // The base folder is normalised once, so the include paths joined to it start from its
    // canonical form.
    return expand_items(program, normalize_path(base_dir), visited, stack, modules, IncludedFiles::RegularOnly,
                        trace);
}

Result<VisitedSet> collect_included_files(const fs::path& path, stdlib::ModuleTexts modules) {
    VisitedSet visited;
    IncludeStack stack;
    // The loaded program is thrown away; only the set filled along the way is returned.
    auto loaded = load_program_recursive(normalize_path(path), visited, stack, modules);
    if (!loaded) return err(std::move(loaded).error());
    return visited;
}

}  // namespace orlith::loader
