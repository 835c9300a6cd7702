// A checker message about an item brought in by an include names the file or
// module the item came from, and so does a declaration it points back to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check_support.h"

namespace orlith {
namespace {

// The items of each part carry the part's origin, in order, as the loader
// splices them; an empty origin is the file that was given.
std::string outcome(const std::vector<std::pair<std::string, std::string>>& parts) {
    // The program is rebuilt for each call. Items are appended part by part in the order given, so
    // a later part's duplicate is the one reported.
    Program program;
    for (const auto& [origin, source] : parts) {
        for (Item& item : test::parse(source).items) {
            // Any origin the parser set is overwritten; an empty string marks the entry file.
            item.origin = origin;
            program.items.push_back(std::move(item));
        }
    }
    // On failure, the error's to_string carries the origin prefix, for example "In '/p/inc.ol':
    // ...".
    auto checked = TypeChecker().check_program(program);
    return checked ? "ok" : checked.error().to_string();
}

// The expected strings show these rules. An error in the entry file has no prefix. A "std:" origin
// is named as a standard module. A duplicate's back-reference names the earlier declaration's
// origin only when it differs from the reporting item's origin, and calls the entry file "the
// entry file".
TEST(CheckerOrigins, MessagesNameTheFileTheyPointInto) {
    const std::string inc = "/p/inc.ol";
    const std::string floor_fn = "fn floor(x: Float) -> Float:\n    return x\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> parts;
        std::string expected;
    };
    // Swapping the same two parts changes which file reports the duplicate and which one is
    // pointed back to.
    const std::vector<Case> cases = {
        {"in an included function",
         {{inc, "fn f() -> Int:\n    return \"s\"\n"}, {"", "print(1)\n"}},
         "In '/p/inc.ol': Type error at 2:5: Return type mismatch: function expects Int, found String"},
        {"in an included top-level statement",
         {{inc, "let a: Int = \"s\"\n"}},
         "In '/p/inc.ol': Type error at 1:1: Type mismatch: variable 'a' declared as Int, but initialized "
         "with String"},
        {"in an included struct",
         {{inc, "struct P:\n    x: Int\n    x: Int\n"}},
         "In '/p/inc.ol': Type error at 3:5: Duplicate field 'x' in struct 'P'"},
        {"in a module",
         {{"std:math", "fn f() -> Int:\n    return 1.5\n"}},
         "In standard module 'std:math': Type error at 2:5: Return type mismatch: function expects Int, "
         "found Float"},
        {"in the given file, after an include",
         {{inc, "fn f() -> Int:\n    return 1\n"}, {"", "let a: Int = f() + \"s\"\n"}},
         "Type error at 1:14: Operator '+' cannot be applied to types 'Int' and 'String'"},
        {"given file against a module",
         {{"std:math", floor_fn}, {"", floor_fn}},
         "Type error at 1:1: Duplicate function declaration 'floor'; previously declared at 1:1-3:1 in "
         "standard module 'std:math'"},
        {"module against the given file",
         {{"", floor_fn}, {"std:math", floor_fn}},
         "In standard module 'std:math': Type error at 1:1: Duplicate function declaration 'floor'; "
         "previously declared at 1:1-3:1 in the entry file"},
        {"one included file against another",
         {{"/p/a.ol", "struct P:\n    x: Int\n"}, {"/p/b.ol", "struct P:\n    y: Int\n"}},
         "In '/p/b.ol': Type error at 1:1: Duplicate struct declaration 'P'; previously declared at 1:1-3:1 "
         "in '/p/a.ol'"},
        {"within one included file",
         {{inc, floor_fn + floor_fn}},
         "In '/p/inc.ol': Type error at 3:1: Duplicate function declaration 'floor'; previously declared at "
         "1:1-3:1"},
        {"an included file against a built-in",
         {{inc, "fn sin(x: Float) -> Float:\n    return x\n"}},
         "In '/p/inc.ol': Type error at 1:1: Cannot declare function 'sin': the name belongs to a built-in "
         "function; choose another name"},
    };
    // The case name is streamed so a failure shows which row broke.
    for (const Case& c : cases) EXPECT_EQ(outcome(c.parts), c.expected) << c.name;
}

}  // namespace
}  // namespace orlith
