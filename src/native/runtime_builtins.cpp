/*
 * Lists the built-in names that each runtime text provides, and reads the C signatures of that
 * text's ol_fn_ definitions directly from the assembled source. runtime_builtins hands out the
 * fixed tables kHosted, kFreestanding and kGui as spans. runtime_signatures calls runtime_text for
 * the Hosted, Freestanding and Gui texts on its first call, runs parse_signatures over each result
 * and keeps the maps for the rest of the program. parse_signatures finds a definition only by how
 * it is laid out in the text, using identifier_char, trimmed and parameter_type.
 */
#include "native/runtime_text.h"

#include <array>
#include <cstddef>

namespace orlith::native {

namespace {

// One row per section of each text, in the order the text defines them.
// clang-format off
constexpr std::string_view kHosted[] = {
    "io_read_line", "io_read_char", "io_read_int", "len", "array_new", "range", "array_new_str", "map_has", "map_remove",
    "map_keys", "map_values", "map_get", "str_split", "str_trim", "str_replace", "str_starts_with",
    "str_ends_with", "str_to_upper", "str_to_lower", "str_contains", "str_index_of", "str_substring",
    "to_float", "to_int", "sin", "cos", "tan", "sqrt",
    "os_name", "os_family", "os_arch", "path_sep", "line_sep", "os_get_cwd", "os_get_env", "os_set_env",
    "os_exec", "os_file_exists", "os_remove_file", "os_get_pid", "os_exit", "os_get_args",
    "fs_read_to_string", "fs_write_to_string", "fs_append_to_string", "fs_file_exists", "fs_remove_file",
    "fs_create_dir", "fs_list_dir", "fs_copy_file", "fs_move_file", "fs_file_size", "fs_is_dir", "fs_is_file",
    "json_is_valid", "json_get_str", "json_get_int", "json_get_float", "json_get_bool", "json_get_type",
    "json_stringify_str", "json_stringify_int", "json_stringify_bool", "json_stringify_float",
    "math_floor", "math_ceil", "math_round", "math_atan2", "math_rand_int", "math_rand_float", "os_sleep_ms", "os_time_ms", "time_now_ms",
    "time_now_sec",
    "panic", "assert", "assert_eq", "assert_ne", "assert_eq_bool", "assert_ne_bool", "assert_eq_float",
    "assert_ne_float", "assert_eq_str", "assert_ne_str",
    "thread_spawn_impl", "thread_join", "channel_new", "channel_send_int", "channel_send_string",
    "channel_send_bool", "channel_recv_int", "channel_recv_string", "channel_recv_bool", "channel_close",
    "net_tcp_connect", "net_tcp_listen", "net_tcp_accept", "net_send", "net_recv", "net_close",
    "net_udp_bind", "net_udp_send_to", "net_udp_recv_from", "net_url_encode", "net_url_decode", "net_http_get",
    "net_http_post",
    "mem_read_u8", "mem_read_u16", "mem_read_u32", "mem_read_u64", "mem_write_u8", "mem_write_u16",
    "mem_write_u32", "mem_write_u64",
    "inb", "inw", "inl", "outb", "outw", "outl", "cpu_halt", "cpu_cli", "cpu_sti", "cpu_pause",
};

// What a bare-metal kernel has: its own memory, ports and processor, the
// serial line, texts and lists from a static pool, and the file system's
// built-ins answering as for a machine with no files (and no command line).
// What would need a clock, threads, random numbers, a reader of JSON or the
// other engines' Float text is not here, so the check refuses it.
constexpr std::string_view kFreestanding[] = {
    "len", "range", "array_new", "array_new_str",
    "mem_read_u8", "mem_read_u16", "mem_read_u32", "mem_read_u64", "mem_write_u8", "mem_write_u16",
    "mem_write_u32", "mem_write_u64",
    "inb", "inw", "inl", "outb", "outw", "outl", "cpu_halt", "cpu_cli", "cpu_sti", "cpu_pause",
    "io_read_line", "io_read_char", "io_read_int",
    "fs_read_to_string", "fs_write_to_string", "fs_append_to_string", "fs_file_exists", "fs_remove_file",
    "fs_create_dir", "fs_copy_file", "fs_move_file", "fs_is_dir", "fs_is_file", "fs_list_dir", "os_get_args",
    "fs_file_size", "json_stringify_str", "json_stringify_int", "json_stringify_bool",
    "math_floor", "math_ceil", "math_round",
    "panic", "assert", "assert_eq", "assert_ne", "assert_eq_bool", "assert_ne_bool", "assert_eq_str", "assert_ne_str",
};

// Built-ins of the Gui text, which runtime_text joins from the gui and gui_smooth files; it has
// its own time_ functions, separate from the hosted text's time_now_ ones.
constexpr std::string_view kGui[] = {
    "gui_init_window", "gui_window_should_close", "gui_poll_events", "gui_close_window",
    "gui_set_window_title", "gui_is_key_down", "gui_is_key_pressed",
    "gui_get_mouse_x", "gui_get_mouse_y", "gui_is_mouse_button_down", "gui_is_mouse_clicked",
    "gui_get_mouse_wheel", "gui_get_delta_time", "gui_get_fps", "gui_get_window_width",
    "gui_get_window_height",
    "time_get_ticks_ms", "time_get_time_sec", "time_sleep_ms", "gui_begin_frame", "gui_end_frame",
    "gui_clear_rgb", "gui_clear", "gui_draw_pixel_rgb", "gui_draw_pixel", "gui_draw_rect_rgb",
    "gui_draw_rect", "gui_draw_circle_rgb", "gui_draw_circle", "gui_draw_line_rgb", "gui_draw_line",
    "gui_set_font_size", "gui_get_font_size", "gui_set_font_family", "gui_set_font", "gui_get_font_family",
    "gui_get_font", "gui_load_font",
    "gui_draw_text_font_rgb", "gui_draw_text_font", "gui_draw_text_rgb", "gui_draw_text",
    "audio_play_tone", "audio_play_sound", "audio_stop_all",
    "ui_button", "ui_checkbox", "ui_slider_int", "ui_panel", "ui_progress_bar",
    "ui_layout_begin_column", "ui_layout_begin_row", "ui_layout_get_x", "ui_layout_get_y",
    "ui_layout_advance", "ui_layout_end",
    "gui_draw_circle_aa", "gui_draw_capsule_aa", "gui_draw_line_aa", "gui_draw_rounded_rect",
    "gui_draw_rounded_rect_outline", "gui_draw_shadow", "gui_draw_gradient_rect",
    "ui_card", "ui_button_modern", "ui_toggle_switch", "ui_slider_modern", "ui_slider_styled", "ui_badge",
    "gui_draw_box", "ui_button_styled", "ui_switch_animated",
};

// clang-format on

}  // namespace

namespace {

// Matches the characters of a C identifier: ASCII letters, digits and underscore. It marks where a
// name ends and rejects an ol_fn_ that is the tail of a longer identifier.
bool identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Strips only spaces, tabs and newlines from both ends, so a carriage return stays. Blank or empty
// input gives an empty string, which parse_signatures tests for an absent head or parameter list.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\n");
    return std::string(text.substr(first, last - first + 1));
}

// A parameter's type: the declaration without its trailing name.
std::string parameter_type(std::string_view declaration) {
    // Walks back over the trailing identifier, so "const char* name" becomes "const char*" and
    // "ol_string_t s" becomes "ol_string_t"; the final trim drops the space that was before the
    // name.
    std::string d = trimmed(declaration);
    std::size_t end = d.size();
    while (end > 0 && identifier_char(d[end - 1])) --end;
    return trimmed(std::string_view(d).substr(0, end));
}

// Definitions "[static] [inline] TYPE ol_fn_NAME(PARAMS) {" at the start of a line.
std::map<std::string, RuntimeSignature, std::less<>> parse_signatures(const std::string& text) {
    std::map<std::string, RuntimeSignature, std::less<>> out;
    constexpr std::string_view kPrefix = "ol_fn_";
    // Restarting at at + 1 visits every occurrence, so calls, prototypes and definitions are each
    // judged by the tests below, and only matches that pass all of them are kept.
    for (std::size_t at = text.find(kPrefix); at != std::string::npos; at = text.find(kPrefix, at + 1)) {
        // Skips a match inside a longer name, such as the ol_fn_ in my_ol_fn_x.
        if (at > 0 && identifier_char(text[at - 1])) continue;
        const std::size_t line_start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        std::string head = trimmed(std::string_view(text).substr(line_start, at - line_start));
        // The text before the name on its line must be a bare result type. If it is empty, the
        // name starts the line; any of = ( ; , { } # / marks an assignment, argument, preprocessor
        // line or comment.
        if (head.empty() || head.find_first_of("=(;,{}#/") != std::string::npos) continue;
        std::size_t name_end = at + kPrefix.size();
        while (name_end < text.size() && identifier_char(text[name_end])) ++name_end;
        // The name must be followed at once by '('; a space before the parenthesis, or a text that
        // ends in the middle of the name, drops the match.
        if (name_end >= text.size() || text[name_end] != '(') continue;
        const std::size_t close = text.find(')', name_end);
        if (close == std::string::npos) continue;
        std::size_t brace = close + 1;
        while (brace < text.size() && (text[brace] == ' ' || text[brace] == '\n')) ++brace;
        // Only spaces and newlines may separate ')' from '{'. A prototype, or a call such as
        // "return ol_fn_len(x);", meets ';' here and is not recorded.
        if (brace >= text.size() || text[brace] != '{') continue;
        // Removes the leading storage words so that only the C result type remains, e.g. "static
        // inline int64_t" gives "int64_t".
        for (std::string_view word : {"static ", "inline "})
            while (head.starts_with(word)) head = trimmed(std::string_view(head).substr(word.size()));
        RuntimeSignature signature{head, {}};
        const std::string params = trimmed(std::string_view(text).substr(name_end + 1, close - name_end - 1));
        // Both "(void)" and "()" leave params empty; otherwise each comma-separated piece becomes
        // one parameter type.
        if (params != "void" && !params.empty()) {
            std::size_t from = 0;
            for (std::size_t comma = params.find(','); ; comma = params.find(',', from)) {
                const std::size_t stop = comma == std::string::npos ? params.size() : comma;
                signature.params.push_back(parameter_type(std::string_view(params).substr(from, stop - from)));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        }
        // Keyed by the name without the prefix. emplace keeps an existing entry, so when a name is
        // defined twice, the first definition in the text wins.
        out.emplace(text.substr(at + kPrefix.size(), name_end - at - kPrefix.size()), std::move(signature));
    }
    return out;
}

}  // namespace

const std::map<std::string, RuntimeSignature, std::less<>>& runtime_signatures(RuntimeText which) {
    // A function-local static, initialised once even when callers are concurrent, and indexed by
    // the enum's value. The StbTruetype and FontTables slots are never filled and stay empty maps.
    static const std::array<std::map<std::string, RuntimeSignature, std::less<>>, 5> parsed = [] {
        std::array<std::map<std::string, RuntimeSignature, std::less<>>, 5> all;
        for (RuntimeText text : {RuntimeText::Hosted, RuntimeText::Freestanding, RuntimeText::Gui})
            all[static_cast<std::size_t>(text)] = parse_signatures(runtime_text(text));
        return all;
    }();
    return parsed[static_cast<std::size_t>(which)];
}

// Returns a view of a static table that stays valid for the whole program; texts without
// built-ins, and values outside the enum, give an empty span.
std::span<const std::string_view> runtime_builtins(RuntimeText which) {
    switch (which) {
        case RuntimeText::Hosted: return kHosted;
        case RuntimeText::Freestanding: return kFreestanding;
        case RuntimeText::Gui: return kGui;
        case RuntimeText::StbTruetype:
        case RuntimeText::FontTables: return {};
    }
    return {};
}

}  // namespace orlith::native
