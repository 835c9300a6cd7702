// The names the generated C invents for values of its own: give-back flags
// and marks, old texts, held operands and sums, the links of long chains,
// loop counters and bounds, try frames.
//
// The program's names reach C only in these forms: variables as
// "ol_var_{name}", "ol_v{n}_{name}" and "ol_p{n}_{name}" (variable_names.h);
// functions as "ol_fn_{name}", structs as "ol_struct_{name}" (their
// printers "ol_print_struct_{name}"), with "ol_user_" before a name that
// would meet the runtime's or that starts with "ol_" itself (c_names.h);
// fields as "ol_field_{name}"; externs as they stand, which the
// native check refuses when they start with "ol_". The runtime's own names,
// and the few the generator writes beside them ("ol_frames", "ol_no_value"),
// have a letter after "ol_".
//
// Every name invented here is "ol__", a word of lowercase letters, a number
// that no other invented name of the unit took, and at will "_" and what it
// serves for the reader ("ol__own4_h", "ol__iter0"). So an invented name
// never begins as a program's name or the runtime's (a letter follows their
// "ol_"), and no two invented names agree up to the end of their numbers:
// neither the suffixes a program's names may imitate ("h_0" beside a struct
// "h") nor an inner block that hides an outer declaration can make two of
// them meet. The fixed names (the entry point's "ol__argc") hold no digit,
// so they meet no numbered one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlith::native {

class InventedNames {
public:
    // A name no other of the unit has: `word` lowercase letters, `about`
    // any identifier characters.
    std::string make(std::string_view word, std::string_view about = {}) {
        std::string out = fixed(word) + std::to_string(count_++);
        if (!about.empty()) {
            out += '_';
            out += about;
        }
        return out;
    }

    // One name of its own for the whole unit: `word` lowercase letters and
    // underscores.
    static std::string fixed(std::string_view word) {
        std::string out = "ol__";
        out += word;
        return out;
    }

private:
    std::size_t count_ = 0;
};

}  // namespace orlith::native
