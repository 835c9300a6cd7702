/* The GUI runtime as the Android and web builds see it (syntax only). */
#include "hosted_runtime.h"
/* Defined ahead of the GUI runtime include, so any use of ol_struct_Color in that header finds a
   complete type. */
typedef struct { int64_t ol_field_r; int64_t ol_field_g; int64_t ol_field_b; int64_t ol_field_a; } ol_struct_Color;

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"


#include "font_tables.h"
#include "gui_runtime.h"

/* Frees the argument it is handed and starts no program function, which is enough for a syntax
   check. */
static void* ol_thread_trampoline(void* arg) {
    free(arg);
    return NULL;
}

/* Each frame polls events, then draws between begin_frame and end_frame, until the window asks to
   close. */
int main(void) {
    ol_fn_gui_init_window(320, 200, ol_str_from_literal("syntax"));
    while (!ol_fn_gui_window_should_close()) {
        ol_fn_gui_poll_events();
        ol_fn_gui_begin_frame();
        ol_fn_ui_button_modern(10, 10, 100, 30, 6, ol_str_from_literal("ok"));
        ol_fn_gui_end_frame();
    }
    ol_fn_gui_close_window();
    return 0;
}
