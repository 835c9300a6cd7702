/* The serial side of the bare-metal header, run in an ordinary x86-64 Linux
   process against an emulated COM1 (uart_emulation.h), so the text runs
   unchanged. */
#define _GNU_SOURCE /* the register names of ucontext.h */
#include "freestanding_runtime.h"

#include <stdio.h>
#include <string.h>

#include "check.h"
#include "uart_emulation.h"

#define S(lit) ol_str_from_literal(lit)

static void feed(const char* input) {
    uart_input = input;
    uart_input_pos = 0;
    uart_output_len = 0;
}

/* The bytes written to the port since the last feed. */
static const char* output(void) {
    static char copy[sizeof uart_output + 1];
    size_t len = uart_output_len;
    for (size_t i = 0; i < len; i++) copy[i] = uart_output[i];
    copy[len] = '\0';
    return copy;
}

/* Runs `stmt`, which must halt the processor; the output checked is what it wrote first. */
#define CHECK_HALTS(stmt, expected_output)                  \
    do {                                                    \
        feed("");                                           \
        interrupts_off = 0;                                 \
        if (sigsetjmp(halted, 1) == 0) {                    \
            stmt;                                           \
            CHECK(!"expected a halt from " #stmt);          \
        } else {                                            \
            CHECK_CSTR(output(), expected_output);          \
        }                                                   \
    } while (0)

int main(void) {
    uart_emulation_start();

    feed("");
    ol_print_str(S("hi"));
    ol_print_space();
    ol_print_int(-42);
    ol_print_int(0);
    ol_print_int(-9223372036854775807LL - 1);
    ol_print_bool(true);
    ol_print_bool(false);
    ol_print_newline();
    ol_print_string_array(ol_fn_array_new_str(2, S("w")));
    ol_print_array(ol_fn_range(-1, 2, 1));
    ol_print_bool_array(ol_fn_array_new(1, 0));
    ol_print_array(ol_fn_array_new(0, 0));
    CHECK_CSTR(output(), "hi -420-9223372036854775808truefalse\r\n[w, w][-1, 0, 1][false][]");

    feed("abc\rnext");
    CHECK_STR(ol_input_no_prompt(), "abc");
    CHECK_CSTR(output(), "abc\r\n");
    CHECK_INT(uart_input_pos, 4);

    /* Backspace on an empty line echoes and stores nothing; delete works too. */
    feed("\x08x\x7fyz\n");
    CHECK_STR(ol_fn_io_read_line(), "yz");
    CHECK_CSTR(output(), "x\b \byz\r\n");

    /* A line of any length is read whole. */
    char long_line[302];
    memset(long_line, 'q', 300);
    long_line[300] = '\n';
    long_line[301] = '\0';
    feed(long_line);
    ol_string_t first = ol_input_no_prompt();
    CHECK_INT(first.len, 300);
    CHECK_INT(uart_output_len, 302);
    CHECK_INT(uart_input_pos, 301);

    /* Bytes that are not UTF-8 read as U+FFFD. */
    feed("a\xff\xc3\xa9\xe2\x82\n");
    CHECK_STR(ol_fn_io_read_line(), "a\xef\xbf\xbd\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd");

    feed("Zq");
    ol_string_t ch = ol_fn_io_read_char();
    CHECK_STR(ch, "Z");
    CHECK_CSTR(output(), "Z");
    /* Each read's text stays as it was read. */
    CHECK_STR(ol_fn_io_read_char(), "q");
    CHECK_STR(ch, "Z");
    CHECK_INT(first.len, 300);
    CHECK(first.data[0] == 'q' && first.data[299] == 'q');

    /* A character is one whole UTF-8 sequence; a sequence cut short gives
       U+FFFD per byte, and the byte that cut it is read next. */
    feed("\xc3\xa9\xe2\x82" "A\xff");
    CHECK_STR(ol_fn_io_read_char(), "\xc3\xa9");
    CHECK_STR(ol_fn_io_read_char(), "\xef\xbf\xbd\xef\xbf\xbd");
    CHECK_STR(ol_fn_io_read_char(), "A");
    CHECK_STR(ol_fn_io_read_char(), "\xef\xbf\xbd");
    CHECK_CSTR(output(), "\xc3\xa9\xe2\x82" "A\xff");

    const struct {
        const char* line;
        int64_t value;
    } ints[] = {{"1a2\r", 0}, {"-7\r", -7}, {"\r", 0}, {"-x9\b\b8\n", -8}, {" +12 \n", 12}};
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; i++) {
        feed(ints[i].line);
        CHECK_INT(ol_fn_io_read_int(), ints[i].value);
    }

    feed("ok\n");
    CHECK_STR(ol_input_prompt(S("> ")), "ok");
    CHECK_CSTR(output(), "> ok\r\n");

    /* Other port widths and immediate ports go through the same instructions. */
    feed("");
    CHECK_INT(ol_fn_inb(0x60), 0);
    CHECK_INT(ol_fn_inw(0x3FD) & 0x20, 0x20);
    CHECK_INT(ol_fn_inl(0x3FD) & 0x20, 0x20);
    ol_fn_outw(0x3F8, 'A');
    ol_fn_outl(0x3F8, 'B');
    ol_fn_outb(0x80, 'C');
    CHECK_CSTR(output(), "AB");

    ol_fn_cpu_cli();
    CHECK_INT(interrupts_off, 1);
    ol_fn_cpu_sti();
    CHECK_INT(interrupts_off, 0);
    CHECK_HALTS(ol_fn_cpu_halt(), "");

    /* Fatal errors report on COM1 and stop with interrupts off. */
    CHECK_HALTS(ol_throw(S("boom")), "Uncaught Exception: boom\r\n");
    CHECK_INT(interrupts_off, 1);
    CHECK_HALTS(ol_fn_panic(S("bad")), "Uncaught Exception: Panic: bad\r\n");
    CHECK_HALTS(ol_fn_assert(false, S("said")), "Uncaught Exception: Assertion failed: said\r\n");
    CHECK_HALTS(ol_fn_assert_eq(1, 2, ol_no_text), "Uncaught Exception: Assertion failed: expected `2`, got `1`\r\n");
    CHECK_HALTS(ol_fn_assert_ne(3, 3, ol_no_text),
                "Uncaught Exception: Assertion failed: expected values to differ, but both were `3`\r\n");
    CHECK_HALTS(ol_fn_assert_eq_str(S("a"), S("b"), S("n")),
                "Uncaught Exception: Assertion failed: expected `b`, got `a` (n)\r\n");

    /* Inside a try block a panic is caught and nothing is written. */
    feed("");
    {
        ol_try_frame_t __try_frame;
        __try_frame.prev = ol_current_try;
        ol_current_try = &__try_frame;
        if (__builtin_setjmp(__try_frame.env) == 0) {
            ol_fn_panic(S("caught"));
            ol_current_try = __try_frame.prev;
            CHECK(!"no throw");
        } else {
            ol_current_try = __try_frame.prev;
            CHECK_STR(__try_frame.err, "Panic: caught");
        }
    }
    CHECK_INT(uart_output_len, 0);
    return harness_report("freestanding serial");
}
