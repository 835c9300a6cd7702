/*
 * Builds C identifiers for a program's functions and fields, and describes the C library and
 * Windows functions that the runtime header already declares. c_function_name adds the clash
 * prefix whenever a name matches a function from any runtime variant or starts with "ol_".
 * kHeaderDeclaredExterns lists the C library names first, and kCLibraryExterns counts that leading
 * part. c_prototype keeps a second table that must hold the same names.
 */
#include "native/c_names.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "native/runtime_text.h"

namespace orlith::native {

// "x" becomes "ol_field_x".
std::string c_field_name(std::string_view name) { return std::string(kFieldPrefix) + std::string(name); }

namespace {

// The C library's first, then the Windows names.
constexpr std::string_view kHeaderDeclaredExterns[] = {
    "puts", "putchar", "printf", "system", "exit",  "abs",   "rand",  "srand",  "sqrt",        "sin",         "cos",
    "tan",  "asin",    "acos",   "atan",   "atan2", "sinh",  "cosh",  "tanh",   "exp",         "log",         "log10",
    "pow",  "ceil",    "floor",  "fabs",   "round", "sleep", "usleep", "MessageBoxA", "MessageBoxW", "Beep", "Sleep"};
// This counts the leading C library names, puts through usleep, out of 33. Adding a C library name
// means raising it and keeping the Windows names last.
constexpr std::size_t kCLibraryExterns = 29;

// A linear search over only the first count entries, so a count of kCLibraryExterns excludes the
// Windows names.
bool declared_among(std::string_view name, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (kHeaderDeclaredExterns[i] == name) return true;
    return false;
}

}  // namespace

bool header_declares(std::string_view name) { return declared_among(name, std::size(kHeaderDeclaredExterns)); }

const CPrototype* c_prototype(std::string_view name) {
    using P = std::vector<std::string_view>;
    const P f{"Float"};
    const P ff{"Float", "Float"};
    // The static_assert below checks only that both tables have the same length, not that their
    // names match. The returned pointer points into this static table and stays valid for the
    // whole run.
    static const std::pair<std::string_view, CPrototype> kPrototypes[] = {
        {"puts", {"int puts(const char*)", {"String"}, "Int"}},
        {"putchar", {"int putchar(int)", {"Int"}, "Int"}},
        {"printf", {"int printf(const char*, ...)", {"String"}, "Int", true}},
        {"system", {"int system(const char*)", {"String"}, "Int"}},
        {"exit", {"void exit(int)", {"Int"}, ""}},
        {"abs", {"int abs(int)", {"Int"}, "Int"}},
        {"rand", {"int rand(void)", {}, "Int"}},
        {"srand", {"void srand(unsigned int)", {"Int"}, ""}},
        {"sqrt", {"double sqrt(double)", f, "Float"}},
        {"sin", {"double sin(double)", f, "Float"}},
        {"cos", {"double cos(double)", f, "Float"}},
        {"tan", {"double tan(double)", f, "Float"}},
        {"asin", {"double asin(double)", f, "Float"}},
        {"acos", {"double acos(double)", f, "Float"}},
        {"atan", {"double atan(double)", f, "Float"}},
        {"atan2", {"double atan2(double, double)", ff, "Float"}},
        {"sinh", {"double sinh(double)", f, "Float"}},
        {"cosh", {"double cosh(double)", f, "Float"}},
        {"tanh", {"double tanh(double)", f, "Float"}},
        {"exp", {"double exp(double)", f, "Float"}},
        {"log", {"double log(double)", f, "Float"}},
        {"log10", {"double log10(double)", f, "Float"}},
        {"pow", {"double pow(double, double)", ff, "Float"}},
        {"ceil", {"double ceil(double)", f, "Float"}},
        {"floor", {"double floor(double)", f, "Float"}},
        {"fabs", {"double fabs(double)", f, "Float"}},
        {"round", {"double round(double)", f, "Float"}},
        {"sleep", {"unsigned int sleep(unsigned int)", {"Int"}, "Int"}},
        {"usleep", {"int usleep(useconds_t)", {"Int"}, "Int"}},
        {"MessageBoxA", {"int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT)", {"Int", "String", "String", "Int"}, "Int"}},
        {"MessageBoxW", {"int MessageBoxW(HWND, LPCWSTR, LPCWSTR, UINT)", {"Int", "String", "String", "Int"}, "Int"}},
        {"Beep", {"BOOL Beep(DWORD, DWORD)", {"Int", "Int"}, "Int"}},
        {"Sleep", {"void Sleep(DWORD)", {"Int"}, ""}},
    };
    static_assert(std::size(kPrototypes) == std::size(kHeaderDeclaredExterns));
    // c_prototype("atan2") yields two Float parameters and a Float result; a name missing from the
    // table, such as "malloc", yields nullptr.
    for (const auto& [n, prototype] : kPrototypes)
        if (n == name) return &prototype;
    return nullptr;
}

bool c_library_function(std::string_view name) { return declared_among(name, kCLibraryExterns); }

bool runtime_defines_function(std::string_view name) {
    // All three runtime texts are searched, so a name defined only by the GUI or bare-metal
    // runtime is still renamed in a hosted build.
    for (RuntimeText text : {RuntimeText::Hosted, RuntimeText::Gui, RuntimeText::Freestanding})
        for (std::string_view builtin : runtime_builtins(text))
            if (builtin == name) return true;
    return false;
}

std::string c_function_name(std::string_view name) {
    // A name that starts with "ol_" gets the prefix too, so that no function
    // named "ol_user_{name}" meets the renamed {name}.
    const bool renamed = runtime_defines_function(name) || name.starts_with("ol_");
    // "foo" with no runtime match becomes "ol_fn_foo"; "ol_x" becomes "ol_fn_ol_user_ol_x".
    return "ol_fn_" + (renamed ? std::string(kClashPrefix) : std::string()) + std::string(name);
}

}  // namespace orlith::native
