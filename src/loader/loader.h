// The program loader: one entry point (a source file or a standard-library
// module) to one self-contained Program with every include expanded.
//
// Each file and module is expanded at its first include only; includes
// already loaded in the same load contribute nothing, and an include of
// something whose expansion is still under way is a cycle. Every failure is
// one message text that callers print unchanged.
//
// The module set parameter defaults to the standard library built into the
// program; tests pass their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "common/result.h"
#include "platform/fs.h"
#include "stdlib/embedded_text.h"

namespace orlith::loader {

// Normalised paths of the files loaded so far, plus "<std:NAME>" keys for the
// standard-library modules pulled in by includes. Paths compare component by
// component.
using VisitedSet = std::set<std::filesystem::path>;
// The files and module keys whose includes are being expanded, outermost first.
using IncludeStack = std::vector<std::filesystem::path>;

// Loads a source file, or a module when the (trimmed) text begins with
// "std:" or "std/", with all its includes.
Result<Program> load_program(const std::filesystem::path& path,
                             stdlib::ModuleTexts modules = stdlib::builtin_module_texts());

// Which files an include may read: whatever the system opens (a pipe, a
// device such as /dev/stdin), or regular files only.
enum class IncludedFiles { Any, RegularOnly };

// Loads one normalised file and expands its includes, sharing `visited` and `stack`.
Result<Program> load_program_recursive(const std::filesystem::path& path, VisitedSet& visited,
                                       IncludeStack& stack,
                                       stdlib::ModuleTexts modules = stdlib::builtin_module_texts(),
                                       IncludedFiles files = IncludedFiles::Any);

// A new Program in which every include item of `program` is replaced by the
// items it names; relative includes resolve against `base_dir`.
Result<Program> expand_program_items(const Program& program, const std::filesystem::path& base_dir,
                                     VisitedSet& visited, IncludeStack& stack,
                                     stdlib::ModuleTexts modules = stdlib::builtin_module_texts(),
                                     IncludedFiles files = IncludedFiles::Any);

// Which include item of a program brought in each file or module that its
// expansion loaded (by the origin its items carry), and the include item
// whose expansion failed: where an editor shows a fault of another file.
struct IncludeTrace {
    std::map<std::string, Span, std::less<>> brought_by;
    std::optional<Span> failed;
};

// Expands a Program the caller parsed itself (an editor's open document). It
// reads regular files only: a server must never read its own input stream
// or wait on a pipe because a document names one. `trace`, when given, is
// filled as the expansion goes.
Result<Program> resolve_includes(const Program& program, const std::filesystem::path& base_dir,
                                 stdlib::ModuleTexts modules = stdlib::builtin_module_texts(),
                                 IncludeTrace* trace = nullptr);

// Every file a load of `path` reads (normalised) and the key of every module
// it includes; keys are not files.
Result<VisitedSet> collect_included_files(
    const std::filesystem::path& path, stdlib::ModuleTexts modules = stdlib::builtin_module_texts());

// The absolute canonical form of `path` when the file system can resolve it,
// else `path` unchanged.
std::filesystem::path normalize_path(const std::filesystem::path& path);

// The folder of the package an "ext:" include names.
Result<std::filesystem::path> resolve_ext_package_dir(std::string_view package,
                                                      const std::filesystem::path& base_dir);

// The file inside a package folder that an "ext:" include loads.
Result<std::filesystem::path> resolve_ext_target_file(const std::filesystem::path& package_dir,
                                                      std::string_view package,
                                                      std::optional<std::string_view> submodule);

// Includes nested deeper than this fail rather than exhaust the stack.
inline constexpr std::size_t kMaxIncludeDepth = 200;

// The most bytes one source file may hold. A regular file may be as large as
// any file read whole; one of unknown size (a pipe, a device) far beyond any
// program written or generated, yet small enough that a file without end
// (/dev/zero) is refused in a moment, since everything read before the
// refusal is held in memory.
inline constexpr platform::ReadLimits kSourceLimits{platform::kMaxFileBytes, std::uint64_t{64} << 20};

// The bytes of a source file, read under kSourceLimits; the error is the
// system's reason or "file is too large".
Result<std::string> read_source_bytes(const std::filesystem::path& path);

}  // namespace orlith::loader
