// The virtual machine's built-in functions, registered in the machine's
// process-wide handler table (vm/builtin_table.h). Each family has its own
// file and registration function; the handlers are thin adapters that read
// VmValues and call the engine-neutral logic of the runtime library.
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

}  // namespace orlith::vm_builtins
