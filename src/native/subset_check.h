// What native code cannot run as the virtual machine does, found before any
// C is written, so that a native build gives the machine's result or none.
//
// On the machine structs, lists and maps are shared: a change made through
// one holder is seen through every other. The C mapping copies them. A
// program is refused when it changes (a field store, an element store, a map
// insert or removal, a push) such a value that another holder may see: one
// reached through a function parameter, or through a name bound to another
// name, a field, an element or a function result that may be held elsewhere,
// or a value that was itself handed on to another holder. A program is also
// refused when it calls a built-in the C runtime has no function for.
//
// Only the code the program can run is judged (see function_reach.h): a
// function it never runs that C cannot take is left out of the C.
#pragma once

#include "ast/ast.h"
#include "common/result.h"
#include "native/control_flow.h"

namespace orlith::native {

// What the C is built for.
struct NativeTarget {
    bool freestanding = false;
    // A Windows build may also call the Windows functions the runtime header
    // declares (a real message box where the machine leaves a sink line, the
    // same on standard output).
    bool windows = false;
    // The user compiles and links the C (--emit-c, a project to build
    // elsewhere): externs the runtime does not declare are the user's own C
    // functions. Otherwise orlith links the program and refuses them.
    bool links_own_c = false;
};

// The first refusal, as "{line}:{column}: ..." at the store or call, with
// "in function 'f': " after the position inside a function; the program
// must have passed the type checker. Accepted, the functions the C leaves
// out: of those the program never runs, the ones C cannot take (that the
// check would refuse were they run) and those that use them. Every other
// function is written, for the user's own C to call.
Result<FunctionNames> check_native_subset(const Program& program, const NativeTarget& target);

}  // namespace orlith::native
