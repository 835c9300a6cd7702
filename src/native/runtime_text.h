// The C runtime texts that a generated C unit carries.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::native {

enum class RuntimeText {
    Hosted,        // the hosted runtime header: the first text of every hosted unit
    Freestanding,  // the bare-metal runtime header: the first text of a freestanding unit
    Gui,           // the window, drawing and widget runtime that closes a hosted unit's GUI block
    StbTruetype,   // the stb_truetype v1.26 header, byte for byte
    FontTables,    // the sans, serif and mono 8x8 glyph tables as C arrays, and the ol_font8x8 alias
};

// The text, assembled from the runtime's C files.
std::string runtime_text(RuntimeText which);

// The built-ins the text defines as "ol_fn_" functions, without the prefix
// (the thread start is "thread_spawn_impl"); empty for StbTruetype and FontTables.
std::span<const std::string_view> runtime_builtins(RuntimeText which);

// How the text defines a built-in: the C result type and the C type of each
// parameter ("void" results; no parameters for "(void)").
struct RuntimeSignature {
    std::string result;
    std::vector<std::string> params;
};

// Every "ol_fn_" function the text defines, by built-in name, read from its
// definitions (the text is parsed once).
const std::map<std::string, RuntimeSignature, std::less<>>& runtime_signatures(RuntimeText which);

}  // namespace orlith::native
