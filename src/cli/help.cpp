#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/help_text.h"

namespace orlith::cli {

namespace {

// The help text's command lines: two spaces, the synopsis padded to this
// column, the description; flag lines continue a command indented to it.
constexpr std::size_t kDescriptionColumn = 21;

// Flags a handler reads that its lines of the help text do not list.
struct ExtraFlags {
    std::string_view name;
    std::string_view line;
};

constexpr ExtraFlags kExtraFlags[] = {
    {"run", "                     Flags: -n, --native (build with the C back end and run the executable)"},
};

bool is_continuation(std::string_view line) {
    return line.size() > kDescriptionColumn && line.find_first_not_of(' ') == kDescriptionColumn;
}

}  // namespace

void print_help() {
    for (const char* line : kHelpLines) write_out_line(line);
}

void print_version() { write_out_line(kVersionText); }

bool print_command_usage(std::string_view name) {
    const std::string lead = "  " + std::string(name) + " ";
    std::string_view lines[std::size(kHelpLines)];
    std::size_t count = 0;
    for (std::string_view line : kHelpLines) {
        if (count == 0 && line.starts_with(lead) && line.size() > kDescriptionColumn) {
            lines[count++] = line;
        } else if (count > 0 && is_continuation(line)) {
            lines[count++] = line;
        } else if (count > 0) {
            break;
        }
    }
    if (count == 0) return false;
    std::string_view synopsis = lines[0].substr(2, kDescriptionColumn - 2);
    synopsis = synopsis.substr(0, synopsis.find_last_not_of(' ') + 1);
    write_out_line("Usage: orlith " + std::string(synopsis));
    write_out_line("");
    for (std::size_t i = 0; i < count; ++i) write_out_line(lines[i]);
    for (const ExtraFlags& extra : kExtraFlags) {
        if (extra.name == name) write_out_line(extra.line);
    }
    return true;
}

}  // namespace orlith::cli
