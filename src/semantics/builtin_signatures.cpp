/*
 * Holds the constant signature table as an array of rows, each a built-in id, up to ten parameter
 * slots and a result, all in the small SigType vocabulary. Parameter slots a row leaves out are
 * value-initialised, which makes them None, the value param_count stops at. to_type turns one
 * SigType into a checker Type. A second array lists the built-ins whose calls have rules of their
 * own. Both are returned as spans over static arrays, so the views stay valid for the whole run.
 */
#include "semantics/builtin_signatures.h"

namespace orlith::semantics {

namespace {

using enum SigType;

// B only spells out the BuiltinId enumerator so that each row stays on one short line; it is
// undefined again right after the table.
#define B(name) BuiltinId::name

// clang-format off
constexpr BuiltinSignatureRow kRows[] = {
    // Operating system and environment
    {B(os_name), {}, String},
    {B(os_family), {}, String},
    {B(os_arch), {}, String},
    {B(path_sep), {}, String},
    {B(line_sep), {}, String},
    {B(os_get_cwd), {}, String},
    {B(os_get_env), {String}, String},
    {B(os_set_env), {String, String}, Bool},
    {B(os_exec), {String}, Int},
    {B(os_file_exists), {String}, Bool},
    {B(os_remove_file), {String}, Bool},
    {B(os_get_pid), {}, Int},
    {B(os_exit), {Int}, Unit},

    // Emulated memory, I/O ports and processor
    {B(mem_read_u8), {Int}, Int},
    {B(mem_write_u8), {Int, Int}, Unit},
    {B(mem_read_u16), {Int}, Int},
    {B(mem_write_u16), {Int, Int}, Unit},
    {B(mem_read_u32), {Int}, Int},
    {B(mem_write_u32), {Int, Int}, Unit},
    {B(mem_read_u64), {Int}, Int},
    {B(mem_write_u64), {Int, Int}, Unit},
    {B(inb), {Int}, Int},
    {B(outb), {Int, Int}, Unit},
    {B(inw), {Int}, Int},
    {B(outw), {Int, Int}, Unit},
    {B(inl), {Int}, Int},
    {B(outl), {Int, Int}, Unit},
    {B(cpu_halt), {}, Unit},
    {B(cpu_cli), {}, Unit},
    {B(cpu_sti), {}, Unit},
    {B(cpu_pause), {}, Unit},

    // Window, frame, basic drawing, fonts and input
    {B(gui_init_window), {Int, Int, String}, Int},
    {B(gui_window_should_close), {}, Bool},
    {B(gui_poll_events), {}, Unit},
    {B(gui_close_window), {}, Unit},
    {B(gui_begin_frame), {}, Unit},
    {B(gui_end_frame), {}, Unit},
    {B(gui_clear), {Color}, Unit},
    {B(gui_clear_rgb), {Int, Int, Int}, Unit},
    {B(gui_draw_pixel), {Int, Int, Color}, Unit},
    {B(gui_draw_pixel_rgb), {Int, Int, Int, Int, Int}, Unit},
    {B(gui_draw_rect), {Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_rect_rgb), {Int, Int, Int, Int, Int, Int, Int}, Unit},
    {B(gui_draw_circle), {Int, Int, Int, Color}, Unit},
    {B(gui_draw_circle_rgb), {Int, Int, Int, Int, Int, Int}, Unit},
    {B(gui_draw_line), {Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_line_rgb), {Int, Int, Int, Int, Int, Int, Int}, Unit},
    {B(gui_draw_text), {String, Int, Int, Int, Color}, Unit},
    {B(gui_draw_text_rgb), {String, Int, Int, Int, Int, Int, Int}, Unit},
    {B(gui_set_font_family), {Int}, Unit},
    {B(gui_set_font), {Int}, Unit},
    {B(gui_get_font_family), {}, Int},
    {B(gui_get_font), {}, Int},
    {B(gui_draw_text_font), {String, Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_text_font_rgb), {String, Int, Int, Int, Int, Int, Int, Int}, Unit},
    {B(gui_load_font), {String}, Int},
    {B(gui_set_font_size), {Int}, Unit},
    {B(gui_get_font_size), {}, Int},
    {B(gui_is_key_down), {Int}, Bool},
    {B(gui_is_key_pressed), {Int}, Bool},
    {B(gui_get_mouse_x), {}, Int},
    {B(gui_get_mouse_y), {}, Int},
    {B(gui_is_mouse_button_down), {Int}, Bool},
    {B(gui_is_mouse_clicked), {}, Bool},

    // Timing
    {B(time_get_ticks_ms), {}, Int},
    {B(time_get_time_sec), {}, Float},
    {B(time_sleep_ms), {Int}, Unit},

    // Frame timing
    {B(gui_get_delta_time), {}, Float},
    {B(gui_get_fps), {}, Int},

    // Audio
    {B(audio_play_tone), {Int, Int}, Unit},
    {B(audio_play_sound), {String}, Unit},
    {B(audio_stop_all), {}, Unit},

    // Mouse wheel and window
    {B(gui_get_mouse_wheel), {}, Int},
    {B(gui_get_window_width), {}, Int},
    {B(gui_get_window_height), {}, Int},
    {B(gui_set_window_title), {String}, Unit},

    // Immediate-mode widgets and layout
    {B(ui_button), {Int, Int, Int, Int, String}, Bool},
    {B(ui_checkbox), {Int, Int, String, Bool}, Bool},
    {B(ui_slider_int), {Int, Int, Int, Int, Int, Int, Int}, Int},
    {B(ui_panel), {Int, Int, Int, Int, Color, Color}, Unit},
    {B(ui_progress_bar), {Int, Int, Int, Int, Int, Color}, Unit},
    {B(ui_layout_begin_column), {Int, Int, Int}, Unit},
    {B(ui_layout_begin_row), {Int, Int, Int}, Unit},
    {B(ui_layout_get_x), {}, Int},
    {B(ui_layout_get_y), {}, Int},
    {B(ui_layout_advance), {Int, Int}, Unit},
    {B(ui_layout_end), {}, Unit},

    // Anti-aliased drawing
    {B(gui_draw_rounded_rect), {Int, Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_rounded_rect_outline), {Int, Int, Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_circle_aa), {Int, Int, Int, Color}, Unit},
    {B(gui_draw_capsule_aa), {Int, Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_line_aa), {Int, Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_shadow), {Int, Int, Int, Int, Int, Int, Color}, Unit},
    {B(gui_draw_gradient_rect), {Int, Int, Int, Int, Color, Color, Bool}, Unit},

    // Modern widgets
    {B(ui_card), {Int, Int, Int, Int, Int, Int, Color, Color}, Unit},
    {B(ui_button_modern), {Int, Int, Int, Int, Int, String}, Bool},
    {B(ui_toggle_switch), {Int, Int, Bool}, Bool},
    {B(ui_slider_modern), {Int, Int, Int, Int, Int, Int}, Int},
    {B(ui_badge), {Int, Int, String, Color, Color}, Unit},

    // Conversions and trigonometry
    {B(to_float), {Int}, Float},
    {B(to_int), {Float}, Int},
    {B(sin), {Float}, Float},
    {B(cos), {Float}, Float},
    {B(tan), {Float}, Float},
    {B(sqrt), {Float}, Float},

    // Styled widgets
    {B(gui_draw_box), {Int, Int, Int, Int, Int, Int, Color, Color}, Unit},
    {B(ui_button_styled), {Int, Int, Int, Int, Int, Int, Color, Color, Color, String}, Bool},
    {B(ui_switch_animated), {Int, Int, Int, Int, Bool, Float}, Bool},
    {B(ui_slider_styled), {Int, Int, Int, Int, Int, Int, Color, Color, Color}, Int},

    // Maps
    {B(map_has), {Any, Any}, Bool},
    {B(map_remove), {Any, Any}, Unit},
    {B(map_keys), {Any}, ListAny},
    {B(map_values), {Any}, ListAny},
    {B(map_get), {Any, Any}, Any},

    // Texts
    {B(str_split), {String, String}, ListString},
    {B(str_trim), {String}, String},
    {B(str_replace), {String, String, String}, String},
    {B(str_starts_with), {String, String}, Bool},
    {B(str_ends_with), {String, String}, Bool},
    {B(str_to_upper), {String}, String},
    {B(str_to_lower), {String}, String},
    {B(str_contains), {String, String}, Bool},
    {B(str_index_of), {String, String}, Int},
    {B(str_substring), {String, Int, Int}, String},

    // Sockets and HTTP
    {B(net_tcp_connect), {String, Int}, Int},
    {B(net_tcp_listen), {Int}, Int},
    {B(net_tcp_accept), {Int}, Int},
    {B(net_send), {Int, String}, Int},
    {B(net_recv), {Int, Int}, String},
    {B(net_close), {Int}, Unit},
    {B(net_udp_bind), {Int}, Int},
    {B(net_udp_send_to), {Int, String, Int, String}, Int},
    {B(net_udp_recv_from), {Int, Int}, StringStringIntTuple},
    {B(net_http_get), {String}, String},

    // Console input
    {B(io_read_line), {}, String},
    {B(io_read_char), {}, String},
    {B(io_read_int), {}, Int},

    // Files
    {B(fs_read_to_string), {String}, String},
    {B(fs_write_to_string), {String, String}, Bool},
    {B(fs_append_to_string), {String, String}, Bool},
    {B(fs_file_exists), {String}, Bool},
    {B(fs_remove_file), {String}, Bool},
    {B(fs_create_dir), {String}, Bool},
    {B(fs_list_dir), {String}, ListString},

    // Environment again (second rows of os_get_env and os_set_env), sleeping, clock and arguments
    {B(os_get_env), {String}, String},
    {B(os_set_env), {String, String}, Bool},
    {B(os_sleep_ms), {Int}, Unit},
    {B(os_time_ms), {}, Int},
    {B(os_get_args), {}, ListString},

    // Stopping and assertions
    {B(panic), {String}, Unit},
    {B(assert), {Bool}, Unit},
    {B(assert_eq), {Int, Int}, Unit},
    {B(assert_ne), {Int, Int}, Unit},

    // Threads and channels
    {B(thread_spawn), {String, Int}, Int},
    {B(thread_join), {Int}, Int},
    {B(channel_new), {}, Int},
    {B(channel_send_int), {Int, Int}, Bool},
    {B(channel_recv_int), {Int}, Int},
    {B(channel_send_string), {Int, String}, Bool},
    {B(channel_recv_string), {Int}, String},
    {B(channel_send_bool), {Int, Bool}, Bool},
    {B(channel_recv_bool), {Int}, Bool},
    {B(channel_close), {Int}, Bool},

    // JSON
    {B(json_is_valid), {String}, Bool},
    {B(json_get_str), {String, String}, String},
    {B(json_get_int), {String, String}, Int},
    {B(json_get_float), {String, String}, Float},
    {B(json_get_bool), {String, String}, Bool},
    {B(json_get_type), {String, String}, String},
    {B(json_stringify_str), {String}, String},
    {B(json_stringify_int), {Int}, String},
    {B(json_stringify_bool), {Bool}, String},
    {B(json_stringify_float), {Float}, String},

    // More files
    {B(fs_copy_file), {String, String}, Bool},
    {B(fs_move_file), {String, String}, Bool},
    {B(fs_file_size), {String}, Int},
    {B(fs_is_dir), {String}, Bool},
    {B(fs_is_file), {String}, Bool},

    // HTTP POST and URL coding
    {B(net_http_post), {String, String, String}, String},
    {B(net_url_encode), {String}, String},
    {B(net_url_decode), {String}, String},

    // Mathematics and random numbers
    {B(math_floor), {Float}, Float},
    {B(math_ceil), {Float}, Float},
    {B(math_round), {Float}, Float},
    {B(math_atan2), {Float, Float}, Float},
    {B(math_rand_int), {Int, Int}, Int},
    {B(math_rand_float), {}, Float},

    // Clock
    {B(time_now_ms), {}, Int},
    {B(time_now_sec), {}, Int},
};
// clang-format on

#undef B

// print, show, len, range, input, enter, array_new, push and array_push have no row at all, so
// their calls are typed only by special_call, which accepts counts and types a fixed row cannot
// express, such as one to three Ints for range. The rows of assert, assert_eq, assert_ne and
// thread_spawn give a single fixed arity, while their call rules also accept an optional extra
// argument; panic's row matches its call rule.
constexpr BuiltinId kSpecial[] = {
    BuiltinId::print,  BuiltinId::show,      BuiltinId::len,       BuiltinId::range,        BuiltinId::input,
    BuiltinId::enter,  BuiltinId::array_new, BuiltinId::push,      BuiltinId::array_push,   BuiltinId::panic,
    BuiltinId::assert, BuiltinId::assert_eq, BuiltinId::assert_ne, BuiltinId::thread_spawn,
};

}  // namespace

// Counts the slots before the first None; rows fill their parameters from the front, so
// gui_draw_rect with five entries gives 5 and os_name gives 0. A row that fills all ten slots,
// such as ui_button_styled, stops at the array size and gives 10.
std::size_t BuiltinSignatureRow::param_count() const {
    std::size_t n = 0;
    while (n < params.size() && params[n] != None) ++n;
    return n;
}

// The span views the static table in declaration order, so the duplicate rows of os_get_env and
// os_set_env come out in the same order they are written.
std::span<const BuiltinSignatureRow> builtin_signature_rows() { return kRows; }

// Gives the ids in listed order; each one has a case in the checker's special_call.
std::span<const BuiltinId> specially_checked_builtins() { return kSpecial; }

// Color becomes a struct type by name only; whether the program declares a struct named Color is
// not checked here.
Type to_type(SigType t) {
    switch (t) {
        case Int:
            return Type::Int();
        case Float:
            return Type::Float();
        case Bool:
            return Type::Bool();
        case String:
            return Type::String();
        case Any:
            return Type::Any();
        case Color:
            return Type::Struct("Color");
        case ListString:
            return Type::List(Type::String());
        case ListAny:
            return Type::List(Type::Any());
        case StringStringIntTuple:
            return Type::Tuple({Type::String(), Type::String(), Type::Int()});
        // None only marks unused slots and Unit is the result of the side-effecting built-ins;
        // both leave the switch and end at the Unit return below, as would any value outside the
        // listed enumerators.
        case None:
        case Unit:
            break;
    }
    return Type::Unit();
}

}  // namespace orlith::semantics
