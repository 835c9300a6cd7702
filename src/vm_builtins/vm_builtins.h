// The virtual machine's built-in functions, registered in the machine's
// process-wide handler table (vm/builtin_table.h). Each family has its own
// registration function; its handlers are the runtime library's, written
// once for both engines (runtime/*_builtins.h), bound to the machine by
// VmEngine (vm_builtins/engine.h).
#pragma once

namespace orlith::vm_builtins {

// Registers every built-in this build has. Call once at start-up, before any
// machine runs; calling it again changes nothing.
void register_all();

// "show", "print", "puts", "enter", "input", "io_read_line", "io_read_char",
// "io_read_int".
void register_console();

// "panic", "assert", "assert_eq", "assert_ne".
void register_assertions();

// "len", "range", "push", "array_push", "array_new", "map_has", "map_get",
// "map_remove", "map_keys", "map_values".
void register_collections();

// The ten "str_" built-ins.
void register_strings();

// "to_float", "to_int", "abs", "sqrt", "sin", "cos", "tan", "math_floor",
// "math_ceil", "math_round", "math_atan2", "math_rand_int", "math_rand_float".
void register_numbers();

// "time_now_ms", "time_now_sec", "time_get_ticks_ms", "time_get_time_sec",
// "time_sleep_ms", "sleep", "usleep".
void register_time();

// The twelve "fs_" built-ins, "os_file_exists" and "os_remove_file".
void register_files();

// "os_name", "os_family", "os_arch", "path_sep", "line_sep", "os_get_cwd",
// "os_get_env", "os_set_env", "os_exec", "os_get_pid", "os_exit",
// "os_sleep_ms", "os_time_ms", "os_get_args".
void register_os();

// The ten "json_" built-ins.
void register_json();

// The thirteen "net_" built-ins: sockets, HTTP and URL coding.
void register_net();

// "thread_spawn", "thread_join" and the eight "channel_" built-ins.
void register_threads();

// The eight "mem_" built-ins, "inb", "inw", "inl", "outb", "outw", "outl",
// the four "cpu_" built-ins, "audio_play_tone", "audio_play_sound",
// "audio_stop_all", "Beep" and "MessageBoxA".
void register_machine_devices();

// The 46 window, input, drawing and text "gui_" built-ins (all but gui_draw_box).
void register_gui();

// The 19 "ui_" widget and layout built-ins and gui_draw_box.
void register_ui();

}  // namespace orlith::vm_builtins
