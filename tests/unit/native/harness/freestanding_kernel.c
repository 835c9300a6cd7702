/* A freestanding unit as the generator lays it out: the bare-metal header,
   then code that reaches every part of it. Compiled alone with
   -ffreestanding -nostdlib; it must need no symbol from outside. */
#include "freestanding_runtime.h"

/* A program-level list variable, kept at file scope where the generator puts globals; range fills
   it at run time. */
static ol_array_t ol_var_list;

/* A user function as it is emitted: plain int64 arithmetic, so the call below prints -3. */
static int64_t ol_fn_add(int64_t a, int64_t b) { return a + b; }

/* The host calls this entry point and never gets control back. Every part of the header is touched
   here, so linking with -nostdlib fails if any part needs an outside symbol. The first halt at the
   end stops the run. */
void kernel_main(void) {
    ol_print_str(ol_str_from_literal("boot"));
    ol_print_space();
    ol_print_int(ol_fn_add(-5, 2));
    ol_print_bool(ol_str_eq(ol_str_concat(ol_str_from_literal("a"), ol_str_from_literal("b")), ol_str_from_literal("ab")));
    ol_print_str(ol_str_concat_value(ol_fn_json_stringify_int(-7), ol_fn_json_stringify_str(ol_str_lit("q"))));
    /* floor(-1.5) is -2 and ceil(2.5) is 3, as the rounding table in the other harness expects. */
    ol_print_int((int64_t)(ol_fn_math_floor(-1.5) + ol_fn_math_ceil(2.5) + ol_fn_math_round(0.5)));
    ol_print_newline();
    ol_var_list = ol_fn_range(0, 10, 1);
    ol_print_int(ol_fn_len(ol_var_list) + ol_fn_len(ol_fn_array_new(3, 0)));
    ol_print_array(ol_array_literal((int64_t[]){1, 2}, 2));
    ol_print_bool_array(ol_fn_array_new(1, 1));
    ol_print_string_array(ol_fn_array_new_str(2, ol_str_index(ol_str_lit("ab"), 1)));
    /* The loop form of a range, using a count and an index, so no list is built for it. */
    for (uint64_t i = 0, n = ol_range_count(0, 9, 4); i < n; i++) ol_print_int(ol_range_at(0, 4, i));
    {
        /* The frame is linked onto ol_current_try before setjmp and unlinked on both paths. This
           leaves no stale frame for a later throw to jump into. */
        ol_try_frame_t __try_frame;
        __try_frame.prev = ol_current_try;
        ol_current_try = &__try_frame;
        if (__builtin_setjmp(__try_frame.env) == 0) {
            /* The panic jumps to the else branch, so the restore right after it is not reached. */
            ol_fn_panic(ol_str_from_literal("boom"));
            ol_current_try = __try_frame.prev;
        } else {
            ol_current_try = __try_frame.prev;
            ol_string_t ol_var_e = __try_frame.err;
            ol_print_str(ol_var_e);
        }
    }
    ol_print_str(ol_input_prompt(ol_str_from_literal("> ")));
    ol_print_str(ol_fn_io_read_line());
    ol_print_str(ol_fn_io_read_char());
    ol_print_int(ol_fn_io_read_int());
    /* Each width of memory read and write is used once. */
    ol_fn_mem_write_u8(0xB8000, 'A');
    ol_fn_mem_write_u16(0xB8002, ol_fn_mem_read_u16(0xB8000));
    ol_fn_mem_write_u32(0xB8004, ol_fn_mem_read_u32(0xB8000));
    ol_fn_mem_write_u64(0xB8008, ol_fn_mem_read_u64(0xB8000) + ol_fn_mem_read_u8(0xB8000));
    /* Port input and output of each width are used once. */
    ol_fn_outw(0x604, ol_fn_inw(0x60) + ol_fn_inl(0xCF8));
    ol_fn_outl(0xCF8, 0x80000000);
    ol_fn_cpu_cli();
    ol_fn_cpu_sti();
    ol_fn_cpu_pause();
    ol_fn_assert(ol_fn_fs_file_exists(ol_str_from_literal("x")) == false, ol_str_from_literal("fs"));
    ol_fn_assert_eq(ol_fn_fs_file_size(ol_str_lit("f")), -1, ol_no_text);
    /* If the character read is "x", this assert throws with no try frame, which halts with
       interrupts off. */
    ol_fn_assert_ne_str(ol_fn_io_read_char(), ol_str_lit("x"), ol_str_lit("n"));
    ol_fn_assert_eq_bool(true, ol_fn_fs_list_dir(ol_str_lit(".")).len == 0, ol_no_text);
    /* Halts repeatedly; under the emulated host the first halt ends the process. */
    for (;;) { ol_fn_cpu_halt(); }
}
