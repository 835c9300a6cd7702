/* The parts of the bare-metal header that touch no port or privileged
   instruction, run in an ordinary process: the pool, strings, lists, number
   text and parsing, rounding, the file stubs, and try and throw with a
   frame. */
#include "freestanding_runtime.h"

#include <stdio.h>
#include <string.h>

#include "check.h"

#define S(lit) ol_str_from_literal(lit)

/* Runs `stmt` in a try frame as generated code writes one; the message
   thrown ("" when nothing is). */
#define THROWN(stmt, into)                                   \
    do {                                                     \
        ol_try_frame_t __try_frame;                          \
        into = S("");                                        \
        __try_frame.prev = ol_current_try;                   \
        ol_current_try = &__try_frame;                       \
        if (__builtin_setjmp(__try_frame.env) == 0) {        \
            stmt;                                            \
            ol_current_try = __try_frame.prev;               \
        } else {                                             \
            ol_current_try = __try_frame.prev;               \
            into = __try_frame.err;                          \
        }                                                    \
    } while (0)

static ol_string_t line(const char* text) { return S(text); }

/* A text to be given back of `n` bytes 'x'. */
static ol_string_t given_back_text(size_t n) {
    static char xs[600];
    memset(xs, 'x', sizeof xs);
    return ol_str_concat_fresh(ol_str_from_static(xs, n - 1), S("x"));
}

int main(void) {
    CHECK_INT(S("abc").len, 3);
    CHECK_INT(S(NULL).len, 0);
    const char* literal = "points here";
    CHECK(S(literal).data == literal);
    CHECK_STR(ol_str_concat(S("x"), S("y")), "xy");
    CHECK_STR(ol_str_concat(S(""), S("y")), "y");
    CHECK(ol_str_concat(S("x"), S("")).data == ol_str_concat(S("x"), S("")).data);
    /* A text that ends the pool grows where it lies; a copy of it keeps its
       bytes, and a sum of the copy is a text of its own. */
    ol_string_t grown = ol_str_concat_value(S("ab"), S("c"));
    ol_string_t kept = grown;
    grown = ol_str_concat(grown, S("d"));
    CHECK(grown.data == kept.data);
    CHECK_STR(grown, "abcd");
    CHECK_STR(kept, "abc");
    ol_string_t other = ol_str_concat(kept, S("e"));
    CHECK(other.data != kept.data);
    CHECK_STR(other, "abce");
    CHECK_STR(grown, "abcd");
    CHECK(ol_str_concat_value(grown, S("!")).data != grown.data);
    /* A text being built stays whole when something else is taken from the
       pool between two of its runs (an interrupt handler's text). */
    ol_text_t building = ol_text_begin();
    ol_text_put(&building, "ab", 2);
    ol_string_t between = ol_str_copy("zz", 2);
    ol_text_putc(&building, 'c');
    ol_text_put(&building, "de", 2);
    CHECK_STR(ol_text_done(&building), "abcde");
    CHECK_STR(between, "zz");

    /* Texts handed to C end in a NUL. */
    const char* whole = "whole";
    CHECK(ol_str_c(S(whole)) == whole);
    CHECK_CSTR(ol_str_c(ol_str_index(S("ab"), 0)), "a");
    CHECK_CSTR(ol_str_c(grown), "abcd");
    CHECK_CSTR(ol_str_c(ol_no_text), "");
    CHECK_STR(grown, "abcd");
    CHECK_STR(ol_str_index(S("h\xc3\xa9!"), 1), "\xc3\xa9");
    CHECK_STR(ol_str_index(S("h\xc3\xa9!"), 2), "!");
    CHECK(ol_str_eq(S("same"), S("same")));
    CHECK(!ol_str_eq(S("same"), S("sane")));
    CHECK(!ol_str_eq(S("a"), S("ab")));
    ol_array_t stepped = ol_fn_range(10, 0, -3);
    CHECK_INT(ol_fn_len(stepped), 4);
    CHECK_INT(stepped.data[3], 1);
    CHECK_INT(ol_fn_len(ol_fn_range(9223372036854775806LL, 9223372036854775807LL, 5)), 1);
    CHECK_INT(ol_fn_len(ol_fn_array_new(-1, 1)), 0);
    ol_array_t fives = ol_fn_array_new(5, 5);
    CHECK_INT(ol_fn_len(fives) + fives.data[4], 10);
    ol_array_t words = ol_fn_array_new_str(2, S("w"));
    CHECK_STR(ol_str_unbox(words.data[1]), "w");
    CHECK_STR(ol_str_unbox(0), "");
    int64_t literal_values[] = {4, 5};
    ol_array_t copied = ol_array_literal(literal_values, 2);
    literal_values[0] = 0;
    CHECK_INT(copied.data[0], 4);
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
    } parsed[] = {{"1a2", 0}, {"-7", -7}, {"", 0}, {"abc", 0}, {"-", 0}, {"4-2", 0}, {" -3", -3}, {"+5", 5},
                  {"\xc2\xa0 12\t\r", 12}, {"1 2", 0}, {"\xff" "1", 0}, {"9223372036854775807", 9223372036854775807LL},
                  {"9223372036854775808", 0}, {"-9223372036854775808", -9223372036854775807LL - 1},
                  {"-9223372036854775809", 0}, {"99999999999999999999", 0}, {"\xe3\x80\x80", 0}};
    for (size_t i = 0; i < sizeof parsed / sizeof parsed[0]; i++) CHECK_INT(ol_parse_int(line(parsed[i].text)), parsed[i].value);

    const struct {
        double in, floor, ceil, round;
    } rounding[] = {{2.0, 2.0, 2.0, 2.0},      {-1.5, -2.0, -1.0, -2.0}, {1.5, 1.0, 2.0, 2.0},
                    {-0.2, -1.0, 0.0, 0.0},    {2.5, 2.0, 3.0, 3.0},     {-2.5, -3.0, -2.0, -3.0},
                    {1e300, 1e300, 1e300, 1e300}, {-1e19, -1e19, -1e19, -1e19},
                    {0.49999999999999994, 0.0, 1.0, 0.0}, {4503599627370497.0, 4503599627370497.0,
                                                           4503599627370497.0, 4503599627370497.0}};
    for (size_t i = 0; i < sizeof rounding / sizeof rounding[0]; i++) {
        CHECK_DOUBLE(ol_fn_math_floor(rounding[i].in), rounding[i].floor);
        CHECK_DOUBLE(ol_fn_math_ceil(rounding[i].in), rounding[i].ceil);
        CHECK_DOUBLE(ol_fn_math_round(rounding[i].in), rounding[i].round);
    }
    /* Each result has its argument's sign. */
    CHECK(__builtin_signbit(ol_fn_math_ceil(-0.5)) && __builtin_signbit(ol_fn_math_round(-0.2)));
    CHECK(__builtin_signbit(ol_fn_math_floor(-0.0)) && !__builtin_signbit(ol_fn_math_floor(0.5)));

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
    ol_string_t raw = S("raw");
    CHECK_STR(ol_fn_json_stringify_str(raw), "\"raw\"");
    CHECK_STR(ol_fn_json_stringify_str(S("q\"\\\b\t\n\f\r\x01\x1f\xc3\xa9")),
              "\"q\\\"\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\xc3\xa9\"");
    CHECK_STR(ol_fn_json_stringify_int(42), "42");
    CHECK_STR(ol_fn_json_stringify_int(-9223372036854775807LL - 1), "-9223372036854775808");
    CHECK_STR(ol_fn_json_stringify_bool(true), "true");
    CHECK_STR(ol_fn_json_stringify_bool(false), "false");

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

    /* Failures are thrown with the other engines' messages. */
    char long_message[400];
    memset(long_message, 'q', sizeof long_message - 1);
    long_message[sizeof long_message - 1] = '\0';
    ol_string_t thrown;
    THROWN(ol_fn_panic(S(long_message)), thrown);
    CHECK_INT(thrown.len, 7 + 399);
    CHECK(memcmp(thrown.data, "Panic: qqq", 10) == 0);
    const struct {
        int kind;
        const char* message;
    } failures[] = {
        {0, "Panic: boom"},
        {1, "Assertion failed: boom"},
        {2, "Assertion failed: assertion failed"},
        {3, "Assertion failed: expected `2`, got `-1`"},
        {4, "Assertion failed: expected values to differ, but both were `3` (n)"},
        {5, "Assertion failed: expected `false`, got `true` (why)"},
        {6, "Assertion failed: expected values to differ, but both were `true`"},
        {7, "Assertion failed: expected `b`, got `a`"},
        {8, "Assertion failed: expected values to differ, but both were `s`"},
        {9, "String index 3 out of bounds (len 3)"},
        {10, "String index -1 out of bounds (len 0)"},
        {11, "'range' step cannot be zero"},
        {12, "Index 3 out of bounds (len 3)"},
        {13, "Index -1 out of bounds (len 0)"},
        {14, "Division by zero"},
        {15, "Modulo by zero"},
        {16, ""},
    };
    for (size_t i = 0; i < sizeof failures / sizeof failures[0]; i++) {
        switch (failures[i].kind) {
            case 0: THROWN(ol_fn_panic(S("boom")), thrown); break;
            case 1: THROWN(ol_fn_assert(false, S("boom")), thrown); break;
            case 2: THROWN(ol_fn_assert(false, ol_no_text), thrown); break;
            case 3: THROWN(ol_fn_assert_eq(-1, 2, ol_no_text), thrown); break;
            case 4: THROWN(ol_fn_assert_ne(3, 3, S("n")), thrown); break;
            case 5: THROWN(ol_fn_assert_eq_bool(true, false, S("why")), thrown); break;
            case 6: THROWN(ol_fn_assert_ne_bool(true, true, ol_no_text), thrown); break;
            case 7: THROWN(ol_fn_assert_eq_str(S("a"), S("b"), ol_no_text), thrown); break;
            case 8: THROWN(ol_fn_assert_ne_str(S("s"), S("s"), ol_no_text), thrown); break;
            case 9: THROWN(ol_str_index(S("h\xc3\xa9!"), 3), thrown); break;
            case 10: THROWN(ol_str_index(S(""), -1), thrown); break;
            case 11: THROWN(ol_fn_range(1, 2, 0), thrown); break;
            case 12: THROWN(ol_array_get(ol_fn_array_new(3, 0), 3), thrown); break;
            case 13: THROWN(ol_array_set(ol_fn_array_new(0, 0), -1, 1), thrown); break;
            case 14: THROWN(ol_int_div(1, 0), thrown); break;
            case 15: THROWN(ol_int_mod(1, 0), thrown); break;
            default:
                THROWN((ol_fn_assert(true, S("never")), ol_fn_assert_eq(3, 3, ol_no_text),
                        ol_fn_assert_ne_str(S("a"), S("b"), ol_no_text), ol_array_set(fives, 4, 1)),
                       thrown);
                CHECK_INT(ol_array_get(fives, 4), 1);
                CHECK_INT(ol_int_div(-9223372036854775807LL - 1, -1), -9223372036854775807LL - 1);
                break;
        }
        CHECK_STR(thrown, failures[i].message);
        CHECK(ol_current_try == NULL);
    }

    /* Blocks that are given back come in classes of sizes, four per
       doubling: a request takes the smallest class that holds it, a block
       given back joins the largest class it holds. */
    bool classes_right = ol_pool_class(1, true) == 0 && ol_pool_class(4, false) == 0;
    for (size_t units = 4; units < 5000; units++) {
        unsigned up = ol_pool_class(units, true), down = ol_pool_class(units, false);
        classes_right = classes_right && ol_pool_class_units(up) >= units && ol_pool_class_units(down) <= units &&
                        (up == 0 || ol_pool_class_units(up - 1) < units) && ol_pool_class_units(down + 1) > units;
    }
    CHECK(classes_right);

    /* A text given back at the pool's end gives its room back to the end;
       one given back below something else is taken again by the next text
       of its class. A text not made to be given back is left alone. */
    ol_string_t first_text = ol_str_concat_fresh(S("abc"), S("def"));
    CHECK_STR(first_text, "abcdef");
    size_t end = ol_heap_used;
    ol_str_drop(first_text);
    CHECK(ol_heap_used < end);
    ol_string_t second_text = ol_str_concat_fresh(S("abc"), S("de"));
    CHECK(second_text.data == first_text.data);
    ol_string_t pinned = ol_str_copy("pin", 3);
    ol_str_drop(second_text);
    end = ol_heap_used;
    ol_string_t third_text = ol_str_concat_int_fresh(S("n="), -12345);
    CHECK(third_text.data == second_text.data && ol_heap_used == end);
    CHECK_STR(third_text, "n=-12345");
    ol_str_drop(S("a literal"));
    ol_str_drop(ol_no_text);
    CHECK_STR(pinned, "pin");
    ol_str_drop(third_text);

    /* Texts of many sizes made and given back, in a list's slots too (each
       slot's box made once and filled again), run in bounded room. */
    end = ol_heap_used;
    ol_string_t previous = ol_str_concat_int_fresh(S("#"), 0);
    int64_t measured = 0;
    for (int64_t i = 1; i < 200000; i++) {
        ol_string_t t = ol_str_concat_int_fresh(ol_str_from_static("round of a size that grows ", (size_t)(i % 28)),
                                                i * 7919);
        measured += (int64_t)t.len;
        ol_str_drop(previous);
        previous = t;
    }
    ol_str_drop(previous);
    CHECK_INT(measured, 4559636);
    ol_array_t held = ol_fn_array_new_str(3, S(""));
    unsigned char* marks = ol_text_marks(held);
    for (int64_t i = 0; i < 1000; i++) {
        bool own = i % 5 != 0;
        ol_array_set_owned(held, marks, i % 3, own ? ol_str_concat_int_fresh(S("v"), i) : S("v0"), own);
    }
    CHECK_STR(ol_str_unbox(held.data[0]), "v999");
    CHECK_STR(ol_str_unbox(held.data[1]), "v997");
    CHECK_STR(ol_str_unbox(held.data[2]), "v998");
    ol_array_set_unowned(held, marks, 1, 0);
    CHECK_STR(ol_str_unbox(held.data[1]), "");
    ol_give_back_marked(held, marks);
    CHECK(ol_heap_used <= end + 1024);

    /* A text to be given back that is larger than the rest, kept aside for
       when the pool is full (below). */
    char kilobyte[1000];
    memset(kilobyte, 'k', sizeof kilobyte);
    ol_string_t large = ol_str_concat_fresh(ol_str_from_static(kilobyte, sizeof kilobyte), S("!"));
    pinned = ol_str_copy("pin", 3);
    ol_str_drop(large);

    /* The pool runs out: "Out of memory" is thrown, and a text being built
       when it does leaves what was taken before it in place. */
    ol_string_t before = ol_str_concat_value(S("still"), S(" here"));
    for (int round = 0; round < 100 && thrown.len != 13; round++) THROWN(ol_fn_array_new(10000, 1), thrown);
    CHECK_STR(thrown, "Out of memory");
    thrown = S("");
    for (int round = 0; round < 20000 && thrown.len != 13; round++) THROWN(ol_fn_array_new(1, 1), thrown);
    CHECK_STR(thrown, "Out of memory");
    THROWN(ol_fn_json_stringify_str(S("abcdefgh")), thrown);
    CHECK_STR(thrown, "Out of memory");
    CHECK_STR(before, "still here");
    /* Full, the pool still serves a text to be given back from a block
       given back before, of a larger class when its own has none. */
    ol_string_t late = given_back_text(500);
    CHECK(late.data == large.data);
    THROWN(given_back_text(500), thrown);
    CHECK_STR(thrown, "Out of memory");
    return harness_report("freestanding runtime");
}
