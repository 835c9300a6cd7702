/* The parts of the bare-metal header that touch no port or privileged
   instruction, run in an ordinary process: strings, lists, number text and
   parsing, rounding, the stubs, and try and throw with a frame. */
#include "freestanding_runtime.h"

#include <stdio.h>
#include <string.h>

#include "check.h"

#define S(lit) ol_str_from_literal(lit)

static ol_string_t line(const char* text) { return S(text); }

int main(void) {
    CHECK_INT(S("abc").len, 3);
    CHECK_INT(S(NULL).len, 0);
    const char* literal = "points here";
    CHECK(S(literal).data == literal);
    CHECK_STR(ol_str_concat(S("x"), S("y")), "x");
    CHECK_STR(ol_str_concat(S(""), S("y")), "y");
    CHECK(ol_str_eq(S("same"), S("same")));
    CHECK(!ol_str_eq(S("same"), S("sane")));
    CHECK(!ol_str_eq(S("a"), S("ab")));
    CHECK_INT(ol_fn_len(ol_fn_range(0, 10, 1)), 0);
    CHECK_INT(ol_fn_len(ol_fn_array_new(5, 1)), 0);
    int64_t slots[] = {1, 2, 3};
    ol_array_t list = {slots, 3};
    CHECK_INT(ol_fn_len(list), 3);

    const struct {
        int64_t value;
        const char* text;
    } ints[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {1234567890123, "1234567890123"},
                {9223372036854775807LL, "9223372036854775807"}, {-9223372036854775807LL - 1, "-9223372036854775808"}};
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; i++) {
        char text[21];
        CHECK_INT(ol_format_int(ints[i].value, text), strlen(ints[i].text));
        CHECK_CSTR(text, ints[i].text);
    }
    const struct {
        const char* text;
        int64_t value;
    } parsed[] = {{"1a2", 12}, {"-7", -7}, {"", 0}, {"abc", 0}, {"-", 0}, {"4-2", 42}, {" -3", 3},
                  {"99999999999999999999", (int64_t)7766279631452241919ULL}};
    for (size_t i = 0; i < sizeof parsed / sizeof parsed[0]; i++) CHECK_INT(ol_parse_int(line(parsed[i].text)), parsed[i].value);

    const struct {
        double in, floor, ceil, round;
    } rounding[] = {{2.0, 2.0, 2.0, 2.0},      {-1.5, -2.0, -1.0, -2.0}, {1.5, 1.0, 2.0, 2.0},
                    {-0.2, -1.0, 0.0, 0.0},    {2.5, 2.0, 3.0, 3.0},     {-2.5, -3.0, -2.0, -3.0},
                    {1e300, 1e300, 1e300, 1e300}, {-1e19, -1e19, -1e19, -1e19}};
    for (size_t i = 0; i < sizeof rounding / sizeof rounding[0]; i++) {
        CHECK_DOUBLE(ol_fn_math_floor(rounding[i].in), rounding[i].floor);
        CHECK_DOUBLE(ol_fn_math_ceil(rounding[i].in), rounding[i].ceil);
        CHECK_DOUBLE(ol_fn_math_round(rounding[i].in), rounding[i].round);
    }

    CHECK_STR(ol_fn_fs_read_to_string(S("f")), "");
    CHECK(!ol_fn_fs_write_to_string(S("f"), S("x")));
    CHECK(!ol_fn_fs_append_to_string(S("f"), S("x")));
    CHECK(!ol_fn_fs_file_exists(S("f")));
    CHECK(!ol_fn_fs_remove_file(S("f")));
    CHECK(!ol_fn_fs_create_dir(S("f")));
    CHECK(!ol_fn_fs_copy_file(S("f"), S("g")));
    CHECK(!ol_fn_fs_move_file(S("f"), S("g")));
    CHECK(!ol_fn_fs_is_dir(S("f")));
    CHECK(!ol_fn_fs_is_file(S("f")));
    CHECK_INT(ol_fn_fs_list_dir(S(".")).len, 0);
    CHECK_INT(ol_fn_os_get_args().len, 0);
    CHECK_INT(ol_fn_fs_file_size(S("f")), -1);
    CHECK(!ol_fn_json_is_valid(S("{}")));
    CHECK(!ol_fn_json_get_bool(S("{\"a\":true}"), S("a")));
    CHECK_STR(ol_fn_json_get_str(S("{\"a\":\"b\"}"), S("a")), "");
    CHECK_INT(ol_fn_json_get_int(S("{\"a\":1}"), S("a")), 0);
    CHECK_DOUBLE(ol_fn_json_get_float(S("{\"a\":1.5}"), S("a")), 0.0);
    CHECK_STR(ol_fn_json_get_type(S("{\"a\":1}"), S("a")), "undefined");
    ol_string_t raw = S("raw");
    CHECK(ol_fn_json_stringify_str(raw).data == raw.data);
    CHECK_STR(ol_fn_json_stringify_int(42), "0");
    CHECK_STR(ol_fn_json_stringify_bool(true), "true");
    CHECK_STR(ol_fn_json_stringify_bool(false), "false");
    CHECK_STR(ol_fn_json_stringify_float(2.5), "0.0");
    CHECK_DOUBLE(ol_fn_math_atan2(1.0, 1.0), 0.0);
    CHECK_DOUBLE(ol_fn_math_rand_float(), 0.0);
    CHECK_INT(ol_fn_math_rand_int(4, 9), 4);
    CHECK_INT(ol_fn_time_now_ms(), 0);
    CHECK_INT(ol_fn_time_now_sec(), 0);
    CHECK_INT(ol_fn_os_time_ms(), 0);
    ol_fn_os_sleep_ms(1000);
    CHECK_INT(ol_fn_thread_spawn_impl("f", 1, true), -1);
    CHECK_INT(ol_fn_thread_join(1), 0);
    CHECK_INT(ol_fn_channel_new(), -1);
    CHECK(!ol_fn_channel_send_int(1, 1));
    CHECK(!ol_fn_channel_send_string(1, S("x")));
    CHECK(!ol_fn_channel_send_bool(1, true));
    CHECK(!ol_fn_channel_recv_bool(1));
    CHECK_INT(ol_fn_channel_recv_int(1), 0);
    CHECK_STR(ol_fn_channel_recv_string(1), "");
    ol_fn_channel_close(1);
    ol_fn_assert(true, S("never"));
    ol_fn_assert(true, ol_no_text);
    ol_fn_assert_eq(3, 3, ol_no_text);
    ol_fn_assert_ne(3, 4, S("note"));
    ol_fn_assert_eq_bool(true, true, ol_no_text);
    ol_fn_assert_ne_float(1.5, 2.5, ol_no_text);
    ol_fn_assert_eq_str(S("a"), S("a"), ol_no_text);
    CHECK_INT(ol_fn_array_new_str(2, S("a")).len, 0);

    uint64_t cell = 0;
    int64_t at = (int64_t)(uintptr_t)&cell;
    ol_fn_mem_write_u32(at, 0xDEADBEEF);
    ol_fn_mem_write_u16(at + 4, 0x1234);
    ol_fn_mem_write_u8(at + 6, 0x56);
    CHECK_INT(ol_fn_mem_read_u64(at), 0x00561234DEADBEEFLL);
    CHECK_INT(ol_fn_mem_read_u32(at), 0xDEADBEEFLL);
    CHECK_INT(ol_fn_mem_read_u16(at + 4), 0x1234);
    CHECK_INT(ol_fn_mem_read_u8(at + 6), 0x56);
    ol_fn_mem_write_u64(at, -1);
    CHECK_INT(ol_fn_mem_read_u64(at), -1);
    ol_fn_cpu_pause();

    /* Try and throw with a frame, as generated code writes them. */
    char long_message[400];
    memset(long_message, 'q', sizeof long_message - 1);
    long_message[sizeof long_message - 1] = '\0';
    const char* messages[] = {"boom", "", long_message};
    for (int i = 0; i < 3; i++) {
        int caught = 0;
        {
            ol_try_frame_t __try_frame;
            __try_frame.prev = ol_current_try;
            ol_current_try = &__try_frame;
            if (__builtin_setjmp(__try_frame.env) == 0) {
                ol_fn_panic(S(messages[i]));
                ol_current_try = __try_frame.prev;
            } else {
                ol_current_try = __try_frame.prev;
                caught = 1;
                CHECK_STR(__try_frame.err, messages[i]);
            }
        }
        CHECK_INT(caught, 1);
        CHECK(ol_current_try == NULL);
    }
    return harness_report("freestanding runtime");
}
