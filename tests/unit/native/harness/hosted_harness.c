/* Runs the hosted runtime header as a generated program would: the header
   first, then what the generator writes after it (colour type, trampoline),
   then tables of cases. Usage:
     hosted_harness <work dir> <tcp echo port> <udp echo port> <http port> <recorder port> <free port>
     hosted_harness uncaught | uncaught_whole | thread_failure | thread_refused | oom | exit
     hosted_harness args WORD WORD   (prints the two words as os_get_args gives them)
   Printed output goes to standard output (compared by the test driver),
   failed checks to standard error. */
#include "hosted_runtime.h"
#ifdef _WIN32
#include <io.h>
#endif
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

typedef struct { int64_t ol_field_r; int64_t ol_field_g; int64_t ol_field_b; int64_t ol_field_a; } ol_struct_Color;

static int64_t ol_fn_square(int64_t x) { return x * x; }
static int64_t ol_fn_a_function_named_with_far_more_than_sixty_three_bytes_finds_its_thread(void) { return 63; }
static int64_t ol_fn_minus_one(void) { return -1; }
static bool ol_fn_yes(void) { return true; }
static int64_t ol_var_side_effect = 0;
static void ol_fn_touch(int64_t x) { ol_var_side_effect = x; }
/* Makes n channels and n / 4 threads while other threads do the same, and
   counts those that answer: each channel gives back what was sent on it,
   each thread its square. */
static int64_t ol_fn_creates(int64_t n) {
    int64_t working = 0;
    for (int64_t i = 0; i < n; i++) {
        int64_t c = ol_fn_channel_new();
        if (ol_fn_channel_send_int(c, c) && ol_fn_channel_recv_int(c) == c) working++;
        if (i % 4 == 0 && ol_fn_thread_join(ol_fn_thread_spawn_impl("square", i, true)) == i * i) working++;
    }
    return working;
}
/* Builds its own text on a shared start, as another thread does at the
   same time: 300 appends of "a" (arg 0) or "b". Gives 1 when the text and
   the start read as they should. */
static ol_string_t ol_var_race_start;
static int64_t ol_fn_append_race(int64_t arg) {
    ol_string_t piece = arg == 0 ? ol_str_lit("a") : ol_str_lit("b");
    ol_string_t start = ol_var_race_start;
    ol_string_t s = start;
    for (int i = 0; i < 300; i++) s = ol_str_concat(s, piece);
    if (s.len != start.len + 300 || memcmp(s.data, start.data, start.len) != 0) return 0;
    for (size_t i = start.len; i < s.len; i++) {
        if (s.data[i] != piece.data[0]) return 0;
    }
    return s.data[s.len] == '\0' && start.len == 3 && memcmp(start.data, "abc", 3) == 0;
}
/* Doubles a text until the system refuses the memory. */
static int64_t ol_fn_hog(int64_t x) {
    ol_string_t s = ol_str_lit("0123456789abcdef");
    for (;;) s = ol_str_concat(ol_str_concat(s, s), ol_str_lit("x"));
    return x;
}
/* Fails with a message holding a NUL byte. */
static int64_t ol_fn_explode(int64_t x) {
    if (x > 0) ol_fn_panic(ol_str_from_bytes("x\0y", 3));
    return x;
}

/* --- Thread Trampoline Dispatcher --- */
#ifdef _WIN32
static DWORD WINAPI ol_thread_trampoline(LPVOID lpParam) {
    ol_thread_args_t* targs = (ol_thread_args_t*)lpParam;
    volatile DWORD ret_code = 0;
    ol_try_frame_t ol_thread_frame;
    ol_thread_frame.prev = NULL;
    ol_current_try = &ol_thread_frame;
    if (setjmp(ol_thread_frame.env) == 0) {
        if (strcmp(targs->func_name, "square") == 0) { ret_code = (DWORD)ol_fn_square(targs->arg); }
        if (strcmp(targs->func_name, "minus_one") == 0) { ret_code = (DWORD)ol_fn_minus_one(); }
        if (strcmp(targs->func_name, "a_function_named_with_far_more_than_sixty_three_bytes_finds_its_thread") == 0) {
            ret_code = (DWORD)ol_fn_a_function_named_with_far_more_than_sixty_three_bytes_finds_its_thread();
        }
        if (strcmp(targs->func_name, "yes") == 0) { ret_code = (DWORD)(ol_fn_yes() ? 1 : 0); }
        if (strcmp(targs->func_name, "touch") == 0) { ol_fn_touch(targs->arg); ret_code = 0; }
        if (strcmp(targs->func_name, "explode") == 0) { ret_code = (DWORD)ol_fn_explode(targs->arg); }
        if (strcmp(targs->func_name, "hog") == 0) { ret_code = (DWORD)ol_fn_hog(targs->arg); }
        if (strcmp(targs->func_name, "creates") == 0) { ret_code = (DWORD)ol_fn_creates(targs->arg); }
        if (strcmp(targs->func_name, "append_race") == 0) { ret_code = (DWORD)ol_fn_append_race(targs->arg); }
    } else {
        ol_current_try = NULL;
        ol_thread_failed(targs->func_name, ol_thread_frame.err);
        ret_code = (DWORD)-1;
    }
    ol_current_try = NULL;
    ol_free(targs);
    return ret_code;
}
#else
static void* ol_thread_trampoline(void* arg) {
    ol_thread_args_t* targs = (ol_thread_args_t*)arg;
    volatile intptr_t ret_code = 0;
    ol_try_frame_t ol_thread_frame;
    ol_thread_frame.prev = NULL;
    ol_current_try = &ol_thread_frame;
    if (setjmp(ol_thread_frame.env) == 0) {
        if (strcmp(targs->func_name, "square") == 0) { ret_code = (intptr_t)ol_fn_square(targs->arg); }
        if (strcmp(targs->func_name, "minus_one") == 0) { ret_code = (intptr_t)ol_fn_minus_one(); }
        if (strcmp(targs->func_name, "a_function_named_with_far_more_than_sixty_three_bytes_finds_its_thread") == 0) {
            ret_code = (intptr_t)ol_fn_a_function_named_with_far_more_than_sixty_three_bytes_finds_its_thread();
        }
        if (strcmp(targs->func_name, "yes") == 0) { ret_code = (intptr_t)(ol_fn_yes() ? 1 : 0); }
        if (strcmp(targs->func_name, "touch") == 0) { ol_fn_touch(targs->arg); ret_code = 0; }
        if (strcmp(targs->func_name, "explode") == 0) { ret_code = (intptr_t)ol_fn_explode(targs->arg); }
        if (strcmp(targs->func_name, "hog") == 0) { ret_code = (intptr_t)ol_fn_hog(targs->arg); }
        if (strcmp(targs->func_name, "creates") == 0) { ret_code = (intptr_t)ol_fn_creates(targs->arg); }
        if (strcmp(targs->func_name, "append_race") == 0) { ret_code = (intptr_t)ol_fn_append_race(targs->arg); }
    } else {
        ol_current_try = NULL;
        ol_thread_failed(targs->func_name, ol_thread_frame.err);
        ret_code = (intptr_t)-1;
    }
    ol_current_try = NULL;
    ol_free(targs);
    return (void*)ret_code;
}
#endif

#include "check.h"

#define S(lit) ol_str_from_literal(lit)

/* Runs `stmt` inside a try frame as generated code does and checks the message
   caught, its length included. */
#define CHECK_THROWS(stmt, expected)                                        \
    do {                                                                    \
        ol_try_frame_t __try_frame;                                         \
        __try_frame.prev = ol_current_try;                                  \
        ol_current_try = &__try_frame;                                      \
        if (setjmp(__try_frame.env) == 0) {                                 \
            stmt;                                                           \
            ol_current_try = __try_frame.prev;                              \
            CHECK(!"expected a throw from " #stmt);                         \
        } else {                                                            \
            ol_current_try = __try_frame.prev;                              \
            CHECK_STR(__try_frame.err, expected);                           \
        }                                                                   \
    } while (0)

#define CHECK_NO_THROW(stmt)                                                \
    do {                                                                    \
        ol_try_frame_t __try_frame;                                         \
        __try_frame.prev = ol_current_try;                                  \
        ol_current_try = &__try_frame;                                      \
        if (setjmp(__try_frame.env) == 0) {                                 \
            stmt;                                                           \
            ol_current_try = __try_frame.prev;                              \
        } else {                                                            \
            ol_current_try = __try_frame.prev;                              \
            CHECK(!"unexpected throw from " #stmt);                         \
        }                                                                   \
    } while (0)

static ol_string_t slot_str(ol_array_t a, size_t i) { return *(ol_string_t*)(uintptr_t)a.data[i]; }

static void test_strings(void) {
    CHECK_STR(S("abc"), "abc");
    CHECK_INT(S("").len, 0);
    CHECK_INT(S(NULL).len, 0);
    CHECK_STR(ol_str_concat(S("ab"), S("cd")), "abcd");
    CHECK_STR(ol_str_concat(S(""), S("")), "");
    CHECK(ol_str_eq(S("abc"), S("abc")));
    CHECK(!ol_str_eq(S("abc"), S("abd")));
    CHECK(!ol_str_eq(S("ab"), S("abc")));
    ol_string_t with_nul1 = ol_str_from_bytes("a\0b", 3), with_nul2 = ol_str_from_bytes("a\0c", 3);
    CHECK(!ol_str_eq(with_nul1, with_nul2));

    ol_array_t parts = ol_fn_str_split(S("a,b,"), S(","));
    CHECK_INT(parts.len, 3);
    CHECK_STR(slot_str(parts, 0), "a");
    CHECK_STR(slot_str(parts, 1), "b");
    CHECK_STR(slot_str(parts, 2), "");
    CHECK_INT(ol_fn_str_split(S(""), S(",")).len, 1);
    CHECK_STR(slot_str(ol_fn_str_split(S(""), S(",")), 0), "");
    /* An empty delimiter cuts around every character. */
    parts = ol_fn_str_split(S("a\xc3\xa9"), S(""));
    CHECK_INT(parts.len, 4);
    CHECK_STR(slot_str(parts, 0), "");
    CHECK_STR(slot_str(parts, 2), "\xc3\xa9");
    CHECK_STR(slot_str(parts, 3), "");
    CHECK_INT(ol_fn_str_split(S(""), S("")).len, 2);
    parts = ol_fn_str_split(S("x--y----z"), S("--"));
    CHECK_INT(parts.len, 4);
    CHECK_STR(slot_str(parts, 2), "");
    CHECK_STR(slot_str(parts, 3), "z");
    parts = ol_fn_str_split(S("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18"), S(","));
    CHECK_INT(parts.len, 18);
    CHECK_STR(slot_str(parts, 17), "18");

    CHECK_STR(ol_fn_str_trim(S("  \t hi there \r\n")), "hi there");
    CHECK_STR(ol_fn_str_trim(S("   ")), "");
    CHECK_STR(ol_fn_str_trim(S("")), "");
    CHECK_STR(ol_fn_str_trim(S("\xc2\xa0\xe3\x80\x80x y\xe2\x80\xa8")), "x y");
    CHECK_STR(ol_fn_str_trim(S("\xff ")), "\xff");

    ol_string_t same = S("keep");
    CHECK_STR(ol_fn_str_replace(S("abc"), S(""), S("x")), "xaxbxcx");
    CHECK_STR(ol_fn_str_replace(S(""), S(""), S("x")), "x");
    CHECK_STR(ol_fn_str_replace(S("\xc3\xa9\xff"), S(""), S("-")), "-\xc3\xa9-\xff-");
    CHECK_STR(ol_fn_str_replace(S("ab"), S(""), S("")), "ab");
    CHECK(ol_fn_str_replace(S(""), S("a"), S("x")).len == 0);
    ol_string_t copy = ol_fn_str_replace(same, S("zz"), S("x"));
    CHECK(copy.data != same.data);
    CHECK_STR(copy, "keep");
    CHECK_STR(ol_fn_str_replace(S("aaa"), S("aa"), S("b")), "ba");
    CHECK_STR(ol_fn_str_replace(S("a.b.c"), S("."), S("::")), "a::b::c");
    ol_string_t no_data = ol_no_text;
    CHECK_STR(ol_fn_str_replace(S("a.b"), S("."), no_data), "ab");

    CHECK(ol_fn_str_starts_with(S("hello"), S("")));
    CHECK(ol_fn_str_starts_with(S("hello"), S("he")));
    CHECK(!ol_fn_str_starts_with(S("he"), S("hello")));
    CHECK(ol_fn_str_ends_with(S("hello"), S("llo")));
    CHECK(ol_fn_str_ends_with(S("hello"), S("")));
    CHECK(!ol_fn_str_ends_with(S("lo"), S("hello")));
    CHECK_STR(ol_fn_str_to_upper(S("abc-XyZ")), "ABC-XYZ");
    CHECK_STR(ol_fn_str_to_lower(S("abc-XyZ")), "abc-xyz");
    CHECK_STR(ol_fn_str_to_upper(no_data), "");
    /* Full Unicode mapping: one letter may become several; a final capital
       sigma lowers to the word-final form; malformed bytes pass unchanged. */
    CHECK_STR(ol_fn_str_to_upper(S("h\xc3\xa9llo stra\xc3\x9f\x65 \xef\xac\x81")), "H\xc3\x89LLO STRASSE FI");
    CHECK_STR(ol_fn_str_to_lower(S("\xce\x9f\xce\x94\xce\xa3 \xce\xa3")), "\xce\xbf\xce\xb4\xcf\x82 \xcf\x83");
    CHECK_STR(ol_fn_str_to_lower(S("\xc4\xb0")), "i\xcc\x87");
    CHECK_STR(ol_fn_str_to_upper(S("a\xff\xc3" "b\xe2\x82")), "A\xff\xc3" "B\xe2\x82");
    CHECK_STR(ol_fn_str_to_upper(S("\xf0\x90\x90\xa8")), "\xf0\x90\x90\x80");
    CHECK(ol_fn_str_contains(S("hello"), S("")));
    CHECK(ol_fn_str_contains(S("hello"), S("ell")));
    CHECK(!ol_fn_str_contains(S("he"), S("hello")));
    CHECK_INT(ol_fn_str_index_of(S("hello"), S("")), 0);
    CHECK_INT(ol_fn_str_index_of(S("hello"), S("l")), 2);
    CHECK_INT(ol_fn_str_index_of(S("hello"), S("z")), -1);
    CHECK_INT(ol_fn_str_index_of(S("he"), S("hello")), -1);
    CHECK_STR(ol_fn_str_substring(S("hello"), 1, 3), "el");
    CHECK_STR(ol_fn_str_substring(S("hello"), -5, 2), "he");
    CHECK_STR(ol_fn_str_substring(S("hello"), 3, 100), "lo");
    CHECK_STR(ol_fn_str_substring(S("hello"), 4, 1), "");
    CHECK_STR(ol_fn_str_substring(S("hello"), 9, 12), "");
    CHECK_STR(ol_fn_str_substring(S(""), 0, 1), "");
    /* An offset inside a character moves back to its start. */
    CHECK_STR(ol_fn_str_substring(S("h\xc3\xa9llo"), 0, 2), "h");
    CHECK_STR(ol_fn_str_substring(S("h\xc3\xa9llo"), 2, 4), "\xc3\xa9l");
    CHECK_STR(ol_fn_str_substring(S("\xe2\x82\xac"), 1, 2), "");
}

/* Appending: a text built piece by piece grows its block in place, moving
   to a new block a number of times logarithmic in its length, and no holder
   of an older text ever sees a change. */
static void test_appends(void) {
    /* No thread started yet: texts are claimed without atomics. */
    CHECK(!ol_threads_started);
    ol_string_t s = S("");
    int moves = 0;
    for (int i = 0; i < 100000; i++) {
        const char* before = s.data;
        s = ol_str_concat(s, ol_str_lit("x"));
        if (s.data != before) moves++;
    }
    CHECK_INT(s.len, 100000);
    CHECK(moves <= 20);
    CHECK(s.data[s.len] == '\0' && s.data[0] == 'x' && s.data[99999] == 'x');

    /* Two appends to one text: the first grows its block, the second copies. */
    ol_string_t a = ol_str_concat(ol_str_concat(S("a"), S("b")), S("c"));
    ol_string_t b = ol_str_concat(a, S("y"));
    ol_string_t c = ol_str_concat(a, S("z"));
    CHECK(b.data == a.data);
    CHECK(c.data != a.data);
    CHECK_STR(a, "abc");
    CHECK_STR(b, "abcy");
    CHECK_STR(c, "abcz");
    /* A text with more appended after it is a C string by a copy. */
    CHECK_CSTR(ol_str_c(a), "abc");
    CHECK(ol_str_c(a) != a.data);
    /* The longest text of its block is a C string as it is, and from then
       on nothing is appended in place after it. */
    CHECK(ol_str_c(b) == b.data);
    ol_string_t d = ol_str_concat(b, S("!"));
    CHECK(d.data != b.data);
    CHECK_STR(d, "abcy!");
    CHECK(ol_str_c(b) == b.data);
    CHECK_CSTR(ol_str_c(b), "abcy");
    CHECK(ol_str_c(ol_no_text) == NULL);
    CHECK_CSTR(ol_str_c(ol_str_lit("lit")), "lit");

    /* A text appended to itself, in place. */
    ol_string_t t = ol_str_concat(ol_str_concat(S("a"), S("b")), S("c"));
    ol_string_t u = ol_str_concat(t, t);
    CHECK(u.data == t.data);
    CHECK_STR(u, "abcabc");
    CHECK_STR(t, "abc");

    /* Every byte is kept, NUL bytes too; an empty side gives the other text. */
    ol_string_t n = ol_str_concat(ol_str_concat(ol_str_from_bytes("a\0", 2), ol_str_from_bytes("\0b", 2)),
                                  ol_str_from_bytes("\0", 1));
    CHECK_INT(n.len, 5);
    CHECK(memcmp(n.data, "a\0\0b\0", 6) == 0);
    CHECK_STR(ol_str_concat(a, S("")), "abc");
    CHECK_STR(ol_str_concat(S(""), a), "abc");
    CHECK_STR(ol_str_concat(ol_no_text, ol_no_text), "");

    /* Many short texts side by side, each growing in place until its room
       runs out and then moving: none writes into another. */
    static ol_string_t texts[1000];
    for (int i = 0; i < 1000; i++) texts[i] = ol_str_concat_int(ol_str_lit("t"), i);
    for (int round = 0; round < 40; round++) {
        for (int i = 0; i < 1000; i += 7) texts[i] = ol_str_concat(texts[i], S("."));
    }
    int intact = 0;
    for (int i = 0; i < 1000; i++) {
        char expected[64];
        int n = snprintf(expected, sizeof expected, "t%d", i);
        if (i % 7 == 0) n += snprintf(expected + n, sizeof expected - (size_t)n, "%s",
                                      "........................................");
        if (texts[i].len == (size_t)n && memcmp(texts[i].data, expected, (size_t)n) == 0 &&
            strcmp(ol_str_c(texts[i]), expected) == 0)
            intact++;
    }
    CHECK_INT(intact, 1000);

    /* A sum that is a value of its own copies just its length and leaves
       the left side's room to the text that grows there. */
    ol_string_t grows = ol_str_concat(ol_str_concat(S("ab"), S("cd")), S("ef"));
    ol_string_t copy = ol_str_concat_value(grows, S("!"));
    CHECK_STR(copy, "abcdef!");
    CHECK(copy.data != grows.data && copy.block->cap < 16);
    ol_string_t grown = ol_str_concat(grows, S("gh"));
    CHECK((grown.data == grows.data) == (grows.block->cap >= 8));
    CHECK_STR(grown, "abcdefgh");
    CHECK_STR(grows, "abcdef");
    CHECK_STR(ol_str_concat_int_value(grows, 12), "abcdef12");
    CHECK_STR(ol_str_concat_value(S(""), grows), "abcdef");

#ifdef OL_GC
    /* What the program no longer reaches is given back: 200 MB of texts made
       and dropped leave a heap of a few megabytes. */
    static char long_block[10000];
    for (int i = 0; i < 20000; i++) ol_str_concat_value(ol_str_from_bytes(long_block, sizeof long_block), S("."));
    CHECK(GC_get_heap_size() < ((size_t)64 << 20));
#endif

    /* A number appended as its digits: in place when there is room, and a
       text of its own (not the stack) after an empty left side. */
    static const struct { int64_t n; const char* text; } numbers[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000000, "1000000"},
        {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"},
    };
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; i++) {
        ol_string_t line = ol_str_concat_int(ol_str_concat(S("n"), S("=")), numbers[i].n);
        ol_string_t grown = ol_str_concat_int(line, numbers[i].n);
        /* In place wherever the block has the room. */
        CHECK((grown.data == line.data) == (line.len + line.len - 2 <= line.block->cap));
        char expected[64];
        snprintf(expected, sizeof expected, "n=%s", numbers[i].text);
        CHECK_STR(line, expected);
        snprintf(expected, sizeof expected, "n=%s%s", numbers[i].text, numbers[i].text);
        CHECK_STR(grown, expected);
        CHECK_STR(ol_str_concat_int(S(""), numbers[i].n), numbers[i].text);
        ol_string_t alone = ol_str_concat_int(ol_no_text, numbers[i].n);
        CHECK_STR(alone, numbers[i].text);
        CHECK_CSTR(ol_str_c(alone), numbers[i].text);
    }
}

static void test_helpers(void) {
    CHECK_INT(ol_int_add(INT64_MAX, 1), INT64_MIN);
    CHECK_INT(ol_int_sub(INT64_MIN, 1), INT64_MAX);
    CHECK_INT(ol_int_mul(INT64_MAX, 2), -2);
    CHECK_INT(ol_int_neg(INT64_MIN), INT64_MIN);
    CHECK_INT(ol_int_neg(5), -5);
    CHECK_INT(ol_int_div(7, 2), 3);
    CHECK_INT(ol_int_div(-7, 2), -3);
    CHECK_INT(ol_int_div(INT64_MIN, -1), INT64_MIN);
    CHECK_INT(ol_int_mod(-7, 2), -1);
    CHECK_INT(ol_int_mod(INT64_MIN, -1), 0);
    CHECK_THROWS(ol_int_div(1, 0), "Division by zero");
    CHECK_THROWS(ol_int_mod(1, 0), "Modulo by zero");

    ol_array_t a = ol_array_create(3, (int64_t[]){10, 20, 30});
    CHECK_INT(ol_array_get(a, 2), 30);
    ol_array_set(a, 0, 11);
    CHECK_INT(a.data[0], 11);
    CHECK_THROWS(ol_array_get(a, 3), "Index 3 out of bounds (len 3)");
    CHECK_THROWS(ol_array_get(a, -1), "Index -1 out of bounds (len 3)");
    CHECK_THROWS(ol_array_set(a, 7, 1), "Index 7 out of bounds (len 3)");
    ol_array_t empty = {NULL, 0};
    CHECK_THROWS(ol_array_get(empty, 0), "Index 0 out of bounds (len 0)");

    ol_string_t word = S("h\xC3\xA9llo\xE2\x82\xAC");
    CHECK_STR(ol_str_index(word, 0), "h");
    CHECK_STR(ol_str_index(word, 1), "\xC3\xA9");
    CHECK_STR(ol_str_index(word, 5), "\xE2\x82\xAC");
    CHECK_THROWS(ol_str_index(word, 6), "String index 6 out of bounds (len 6)");
    CHECK_THROWS(ol_str_index(word, -1), "String index -1 out of bounds (len 6)");
    CHECK_INT(ol_str_char_count(word), 6);
    /* A broken sequence counts byte by byte. */
    CHECK_INT(ol_str_char_count(S("a\xC3" "b\xE2\x82")), 5);
    CHECK_INT(ol_str_char_count(S("\xED\xA0\x80")), 3);
    CHECK_INT(ol_str_char_count(S("\xF0\x9F\x98\x80")), 1);

    /* Stepping through a string by characters. */
    const char* expected[] = {"h", "\xC3\xA9", "l", "l", "o", "\xE2\x82\xAC"};
    size_t n = 0;
    for (size_t pos = 0, next; pos < word.len; pos = next) {
        next = ol_str_next_char(word, pos);
        if (n < 6) CHECK_STR(ol_str_slice_bytes(word, pos, next), expected[n]);
        n++;
    }
    CHECK_INT(n, 6);

    /* Read from its end back to its start (the cursor walking backwards),
       each character is the one read forwards: several-byte characters,
       broken sequences and stray continuation bytes alike. */
    ol_string_t mixed = S("a\xC3\xA9\x80\xE2\x82\xAC\xE2\x82" "b\xF0\x9F\x98\x80\xBF\xBF\xC3");
    size_t starts[32];
    size_t count = 0;
    for (size_t pos = 0; pos < mixed.len; pos = ol_str_next_char(mixed, pos)) starts[count++] = pos;
    CHECK_INT(count, 11);
    for (size_t i = count; i-- > 0;) {
        size_t end = i + 1 < count ? starts[i + 1] : mixed.len;
        ol_string_t c = ol_str_index(mixed, (int64_t)i);
        CHECK(c.len == end - starts[i] && memcmp(c.data, mixed.data + starts[i], c.len) == 0);
    }

    /* A one-byte ASCII text taken out of another is shared and ends in a NUL;
       any other byte alone (a broken sequence) is copied as it is. */
    CHECK(ol_str_index(word, 2).data == ol_str_slice_bytes(S("xl"), 1, 2).data);
    CHECK(ol_str_index(word, 2).block == NULL);
    CHECK_CSTR(ol_str_c(ol_str_index(word, 3)), "l");
    ol_string_t nul = ol_str_slice_bytes(ol_str_from_bytes("a\0b", 3), 1, 2);
    CHECK(nul.len == 1 && nul.data[0] == '\0' && nul.data[1] == '\0');
    CHECK_STR(ol_str_slice_bytes(S("a\x7F"), 1, 2), "\x7F");
    ol_string_t broken = S("a\xC3" "b");
    CHECK_STR(ol_str_slice_bytes(broken, 1, 2), "\xC3");
    CHECK(ol_str_slice_bytes(broken, 1, 2).data != broken.data + 1);
    CHECK_STR(ol_str_slice_bytes(word, 1, 3), "\xC3\xA9");

    ol_map_t m = ol_map_create(2, (ol_map_entry_t[]){{1, 10}, {2, 20}});
    CHECK_INT(ol_map_at(m, 2), 20);
    CHECK_THROWS(ol_map_at(m, 3), "Key '3' not found in map");
    ol_map_t sm = ol_map_create(0, NULL);
    ol_map_set(&sm, ol_str_box(S("one")), 1);
    ol_map_set(&sm, ol_str_box(S("two")), 2);
    CHECK_INT(ol_map_at_str(sm, S("two")), 2);
    CHECK_THROWS(ol_map_at_str(sm, S("three")), "Key 'three' not found in map");

    int64_t boxed = ol_str_box(S("boxed"));
    CHECK_STR(ol_str_unbox(boxed), "boxed");
    CHECK_STR(ol_str_unbox(0), "");
}


/* The keys of a map in its order, as one text ("3 5 8"). */
static const char* map_key_text(ol_map_t m) {
    static char text[4096];
    size_t at = 0;
    ol_array_t keys = ol_fn_map_keys(m);
    text[0] = '\0';
    for (size_t i = 0; i < keys.len && at < sizeof text - 24; i++) {
        at += (size_t)snprintf(text + at, sizeof text - at, i > 0 ? " %lld" : "%lld", (long long)keys.data[i]);
    }
    return text;
}

#ifdef OL_GC
/* Stores the pair inside a try; true when the store was refused. */
static bool store_refused(ol_map_t* m, int64_t key, int64_t val) {
    ol_try_frame_t frame;
    frame.prev = ol_current_try;
    ol_current_try = &frame;
    if (setjmp(frame.env) == 0) {
        ol_map_set(m, key, val);
        ol_current_try = frame.prev;
        return false;
    }
    ol_current_try = frame.prev;
    CHECK_STR(frame.err, "Out of memory");
    return true;
}

/* Blocks that take the collector's free memory while its heap is capped. */
void* harness_ballast[8192];

/* A store the system refuses memory for leaves the map whole: the pair is
   stored and found, or refused and not there at all, and every other pair
   answers in its place. The store here needs a larger index while its pairs
   have room (a map made from a literal of 10,000 pairs, then grown to
   32,768), with the collector's heap capped at its size and its free memory
   taken. Once memory is there again the map indexes as before. */
static void test_map_refused_memory(void) {
    enum { LITERAL = 10000, FULL = 32768 };
    static ol_map_entry_t init[LITERAL];
    for (int64_t k = 0; k < LITERAL; k++) init[k] = (ol_map_entry_t){k * 3, k};
    ol_map_t m = ol_map_create(LITERAL, init);
    for (int64_t k = LITERAL; k < FULL; k++) ol_map_set(&m, k * 3, k);
    CHECK(m.used < m.cap && m.index != NULL);
    GC_gcollect();
    GC_set_max_heap_size(GC_get_heap_size());
    size_t taken = 0;
    for (size_t size = (size_t)1 << 16; size >= 64; size >>= 2) {
        while (taken < sizeof harness_ballast / sizeof harness_ballast[0] && (harness_ballast[taken] = GC_MALLOC_ATOMIC(size)) != NULL) taken++;
    }
    const int64_t key = FULL * 3;
    const bool refused = store_refused(&m, key, FULL);
    for (size_t i = 0; i < taken; i++) harness_ballast[i] = NULL;
    GC_set_max_heap_size(0);
    CHECK_INT(m.len, (size_t)FULL + (refused ? 0 : 1));
    CHECK_INT(ol_fn_map_has(m, key), !refused);
    CHECK_INT(ol_fn_map_keys(m).len, m.len);
    for (int64_t k = 0; k < FULL; k += 37) CHECK_INT(ol_map_get(m, k * 3), k);
    /* Memory is back: the next store indexes every pair again. */
    ol_map_set(&m, -1, -1);
    CHECK(m.index != NULL);
    for (int64_t k = 0; k < FULL; k += 7) CHECK(ol_fn_map_has(m, k * 3));
    CHECK_INT(ol_fn_map_has(m, key), !refused);
    CHECK_INT(ol_map_get(m, -1), -1);
}
#endif

/* Removal leaves the order of the other pairs, reinsertion appends, a
   missing key changes nothing, and a map that loses most of its pairs (many
   holes, compacted) still answers every look-up as a plain list would. */
static void test_map_removal(void) {
    ol_map_t m = ol_map_create(0, NULL);
    for (int64_t k = 1; k <= 6; k++) ol_map_set(&m, k, k * 10);
    CHECK_INT(ol_fn_map_remove(&m, 3), 30);
    CHECK_INT(ol_fn_map_remove(&m, 3), 0);
    CHECK_INT(ol_fn_map_remove(&m, 99), 0);
    CHECK_CSTR(map_key_text(m), "1 2 4 5 6");
    ol_map_set(&m, 3, 33);
    CHECK_CSTR(map_key_text(m), "1 2 4 5 6 3");
    CHECK_INT(ol_fn_map_remove(&m, 3), 33); /* the last pair */
    CHECK_INT(m.len, 5);

    /* An indexed map: remove every key but multiples of 5, in a scattered
       order, checking against a plain table as it goes. */
    enum { N = 3000 };
    static int64_t model[N];
    ol_map_t big = ol_map_create(0, NULL);
    for (int64_t k = 0; k < N; k++) {
        ol_map_set(&big, k * 7 - 5000, k);
        model[k] = 1;
    }
    for (int64_t step = 0; step < N; step++) {
        int64_t k = (step * 1237) % N;
        if (k % 5 == 0) continue;
        CHECK_INT(ol_fn_map_remove(&big, k * 7 - 5000), k);
        model[k] = 0;
        if (step % 97 == 0) {
            for (int64_t j = 0; j < N; j += 13) {
                CHECK_INT(ol_fn_map_has(big, j * 7 - 5000), model[j]);
            }
        }
    }
    CHECK_INT(big.len, N / 5);
    CHECK(big.used < N); /* holes were compacted away */
    ol_array_t keys = ol_fn_map_keys(big), values = ol_fn_map_values(big);
    CHECK_INT(keys.len, N / 5);
    for (size_t i = 0; i < keys.len; i++) {
        CHECK_INT(keys.data[i], (int64_t)i * 35 - 5000);
        CHECK_INT(values.data[i], (int64_t)i * 5);
    }
    /* Reinsertion after removal: new keys go last, old ones keep their place. */
    ol_map_set(&big, 7 - 5000, -1);
    ol_map_set(&big, 0 - 5000, -2);
    CHECK_INT(ol_map_get(big, 0 - 5000), -2);
    CHECK_INT(ol_fn_map_keys(big).data[0], -5000);
    CHECK_INT(ol_fn_map_keys(big).data[N / 5], 7 - 5000);
    CHECK_INT(ol_map_at(big, 7 - 5000), -1);
    CHECK_THROWS(ol_map_at(big, 14 - 5000), "Key '-4986' not found in map");

    /* Removing everything, then filling again. */
    for (int64_t k = 0; k < N; k++) ol_fn_map_remove(&big, k * 7 - 5000);
    ol_fn_map_remove(&big, 7 - 5000);
    CHECK_INT(big.len, 0);
    CHECK_CSTR(map_key_text(big), "");
    for (int64_t k = 0; k < 40; k++) ol_map_set(&big, 40 - k, k);
    CHECK_INT(big.len, 40);
    CHECK_INT(ol_map_get(big, 1), 39);

    /* Keys crowding one probe start (multiples of the prime below the
       table size) and negative keys. */
    ol_map_t crowd = ol_map_create(0, NULL);
    for (int64_t k = 0; k < 2000; k++) ol_map_set(&crowd, k * 4093, k);
    for (int64_t k = 1; k <= 50; k++) ol_map_set(&crowd, -k, -k);
    for (int64_t k = 0; k < 2000; k += 2) CHECK_INT(ol_fn_map_remove(&crowd, k * 4093), k);
    for (int64_t k = 0; k < 2000; k++) CHECK_INT(ol_fn_map_has(crowd, k * 4093), k % 2);
    for (int64_t k = 1; k <= 50; k++) CHECK_INT(ol_map_get(crowd, -k), -k);
    CHECK_INT(crowd.len, 1050);

    /* The newest pair stored and removed again and again: the index never
       fills past half (tombstones count), keeps its size, and every
       look-up ends. */
    ol_map_t churn = ol_map_create(0, NULL);
    for (int64_t k = 0; k < 20; k++) ol_map_set(&churn, k, k);
    for (int64_t r = 0; r < 5000; r++) {
        ol_map_set(&churn, 100 + r, r);
        CHECK(ol_fn_map_has(churn, 100 + r) && !ol_fn_map_has(churn, -1 - r));
        CHECK_INT(ol_fn_map_remove(&churn, 100 + r), r);
        CHECK(churn.index->filled * 2 <= churn.index->mask + 1);
        CHECK(churn.index->mask + 1 <= 128);
    }
    CHECK_INT(churn.len, 20);
    CHECK_CSTR(map_key_text(churn), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19");

    /* Sequential keys with every second removed: misses and hits alike. */
    ol_map_t thinned = ol_map_create(0, NULL);
    for (int64_t k = 0; k < 4000; k++) ol_map_set(&thinned, k, k);
    for (int64_t k = 0; k < 4000; k += 2) ol_fn_map_remove(&thinned, k);
    for (int64_t k = -100; k < 4100; k++) CHECK_INT(ol_fn_map_has(thinned, k), k >= 0 && k < 4000 && k % 2 == 1);
    CHECK(thinned.index->filled * 2 <= thinned.index->mask + 1);

    /* Printing after removals: the holes are not shown. */
    ol_map_t shown = ol_map_create(0, NULL);
    for (int64_t k = 1; k <= 12; k++) ol_map_set(&shown, k, k % 2);
    for (int64_t k = 2; k <= 12; k += 3) ol_fn_map_remove(&shown, k);
    CHECK_CSTR(map_key_text(shown), "1 3 4 6 7 9 10 12");
}

static void test_collections(void) {
    ol_array_t a = ol_array_create(0, NULL);
    CHECK(a.data == NULL && a.len == 0);
    CHECK_INT(ol_fn_len(ol_array_create(4, NULL)), 4);
    a = ol_fn_array_new_str(3, S("x"));
    CHECK_INT(a.len, 3);
    CHECK_STR(ol_str_unbox(a.data[2]), "x");
    CHECK_INT(ol_fn_array_new_str(-1, S("x")).len, 0);
    a = ol_fn_array_new(3, 7);
    CHECK_INT(a.len, 3);
    CHECK_INT(a.data[2], 7);
    CHECK_INT(ol_fn_array_new(-2, 1).len, 0);

    const struct {
        int64_t start, end, step;
        size_t len;
        int64_t first, last;
    } ranges[] = {
        {10, 0, -3, 4, 10, 1},
        {0, 5, 1, 5, 0, 4},
        {0, 10, 3, 4, 0, 9},
        {5, 5, 1, 0, 0, 0},
        {5, 0, 1, 0, 0, 0},
        {0, 5, -1, 0, 0, 0},
        {INT64_MAX - 2, INT64_MAX, 1, 2, INT64_MAX - 2, INT64_MAX - 1},
        {INT64_MIN, INT64_MIN + 4, 2, 2, INT64_MIN, INT64_MIN + 2},
        {-9223372036854775807LL, 9223372036854775807LL, INT64_MAX, 2, -INT64_MAX, 0},
        {INT64_MAX, INT64_MIN, INT64_MIN, 2, INT64_MAX, -1},
    };
    for (size_t i = 0; i < sizeof ranges / sizeof ranges[0]; i++) {
        ol_array_t r = ol_fn_range(ranges[i].start, ranges[i].end, ranges[i].step);
        CHECK_INT(r.len, ranges[i].len);
        if (r.len > 0 && r.len == ranges[i].len) {
            CHECK_INT(r.data[0], ranges[i].first);
            CHECK_INT(r.data[r.len - 1], ranges[i].last);
        }
        /* A counting loop's count and values, without the list. */
        uint64_t count = ol_range_count(ranges[i].start, ranges[i].end, ranges[i].step);
        CHECK_INT(count, ranges[i].len);
        if (count > 0 && count == ranges[i].len) {
            CHECK_INT(ol_range_at(ranges[i].start, ranges[i].step, 0), ranges[i].first);
            CHECK_INT(ol_range_at(ranges[i].start, ranges[i].step, count - 1), ranges[i].last);
        }
    }
    CHECK_THROWS(ol_fn_range(0, 3, 0), "'range' step cannot be zero");
    CHECK_THROWS(ol_range_count(0, 3, 0), "'range' step cannot be zero");
    /* Counts beyond any list: the whole Int line, one step at a time. */
    CHECK(ol_range_count(INT64_MIN, INT64_MAX, 1) == UINT64_MAX);
    CHECK(ol_range_count(INT64_MAX, INT64_MIN, -1) == UINT64_MAX);
    CHECK_INT(ol_range_at(INT64_MIN, 1, UINT64_MAX - 1), INT64_MAX - 1);

    ol_map_t m = ol_map_create(5, (ol_map_entry_t[]){{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}});
    CHECK_INT(m.len, 5);
    CHECK_INT(m.cap, 10);
    CHECK_INT(ol_map_create(2, (ol_map_entry_t[]){{1, 1}, {2, 2}}).cap, 8);
    CHECK_INT(ol_map_create(0, NULL).cap, 8);
    ol_map_set(&m, 6, 60);
    CHECK_INT(m.len, 6);
    ol_map_set(&m, 3, 33);
    CHECK_INT(m.len, 6);
    CHECK_INT(ol_map_get(m, 3), 33);
    CHECK_INT(ol_map_get(m, 99), 0);
    CHECK_INT(ol_fn_map_get(m, 6), 60);
    CHECK(ol_fn_map_has(m, 6));
    CHECK(!ol_fn_map_has(m, 7));
    CHECK_INT(ol_fn_map_remove(&m, 1), 10);
    CHECK_INT(ol_fn_map_remove(&m, 1), 0);
    CHECK_INT(m.len, 5);
    ol_array_t keys = ol_fn_map_keys(m), values = ol_fn_map_values(m);
    CHECK_INT(keys.len, 5);
    for (size_t i = 0; i < 5 && i < keys.len; i++) {
        CHECK_INT(keys.data[i], (int64_t)i + 2);
        CHECK_INT(values.data[i], i == 1 ? 33 : ((int64_t)i + 2) * 10);
    }
    for (int64_t k = 7; k <= 40; k++) ol_map_set(&m, k, k);
    CHECK_INT(m.len, 39);
    CHECK_INT(ol_map_get(m, 40), 40);
    CHECK_INT(m.cap, 40);
    ol_map_t grow = {.entries = NULL, .len = 0, .cap = 0}; /* as the generated code writes it */
    ol_map_set(&grow, 1, 2);
    CHECK_INT(grow.cap, 8);
    CHECK_INT(ol_map_get(grow, 1), 2);

    /* A key named twice in a literal: one entry, first place, later value. */
    ol_map_t dup = ol_map_create(3, (ol_map_entry_t[]){{1, 1}, {2, 2}, {1, 3}});
    CHECK_INT(dup.len, 2);
    CHECK_INT(dup.entries[0].key, 1);
    CHECK_INT(dup.entries[0].val, 3);
    CHECK_INT(dup.entries[1].key, 2);

    test_map_removal();
#ifdef OL_GC
    test_map_refused_memory();
#endif
}

static void test_numbers(void) {
    CHECK_DOUBLE(ol_fn_to_float(3), 3.0);
    const struct {
        double in;
        int64_t out;
    } to_int[] = {
        {2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}, {0.0, 0}, {1e300, INT64_MAX}, {-1e300, INT64_MIN},
        {9223372036854775807.0, INT64_MAX}, {-9223372036854775808.0, INT64_MIN}, {NAN, 0}, {INFINITY, INT64_MAX},
        {-INFINITY, INT64_MIN}, {0.49999999999999994, 0}, {-0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497LL}, {-4503599627370497.0, -4503599627370497LL},
        {-9223372036854777856.0, INT64_MIN}, {9223372036854774784.0, 9223372036854774784LL},
    };
    for (size_t i = 0; i < sizeof to_int / sizeof to_int[0]; i++) CHECK_INT(ol_fn_to_int(to_int[i].in), to_int[i].out);
    CHECK_DOUBLE(ol_fn_sqrt(16.0), 4.0);
    CHECK_DOUBLE(ol_fn_sin(0.0), 0.0);
    CHECK_DOUBLE(ol_fn_cos(0.0), 1.0);
    CHECK_DOUBLE(ol_fn_tan(0.0), 0.0);
    CHECK_DOUBLE(ol_fn_math_floor(-1.5), -2.0);
    CHECK_DOUBLE(ol_fn_math_ceil(-1.5), -1.0);
    CHECK_DOUBLE(ol_fn_math_round(2.5), 3.0);
    CHECK_DOUBLE(ol_fn_math_round(-2.5), -3.0);
    CHECK_DOUBLE(ol_fn_math_round(0.49999999999999994), 0.0);
    CHECK(signbit(ol_fn_math_round(-0.3)));
    CHECK_DOUBLE(ol_fn_math_round(4503599627370497.0), 4503599627370497.0);
    CHECK_DOUBLE(ol_fn_math_atan2(1.0, 0.0), atan2(1.0, 0.0));
    CHECK_INT(ol_fn_math_rand_int(5, 5), 5);
    CHECK_INT(ol_fn_math_rand_int(7, 3), 7);
    for (int i = 0; i < 200; i++) {
        int64_t r = ol_fn_math_rand_int(1, 6);
        CHECK(r >= 1 && r <= 6);
        double f = ol_fn_math_rand_float();
        CHECK(f >= 0.0 && f <= 1.0);
        int64_t wide = ol_fn_math_rand_int(INT64_MIN, INT64_MAX);
        CHECK(wide >= 0 && wide <= RAND_MAX);
        int64_t big = ol_fn_math_rand_int(-5, INT64_MAX);
        CHECK(big >= -5);
    }
}

/* The JSON built-ins answer as on the other engines: a real reader, paths
   with keys and indexes, escaping, and the shortest float text. */
static void test_json(void) {
    ol_string_t doc = S("{\"name\": \"Orlith\", \"n\": -42, \"f\": 2.5, \"ok\": true, \"no\": false,\n"
                        " \"inner\": {\"a\": \"deep\", \"n\": 7}, \"list\": [1, 2.50, {\"k\": [\"x\", \"y\"]}],"
                        " \"nil\": null, \"esc\": \"a\\\"q\\\" \\u00e9\\n\\/\", \"big\": 1e400}");
    static const struct {
        const char* text;
        bool valid;
    } documents[] = {
        {"{}", true}, {" [ ] ", true}, {"\xc2\xa0{\"a\":1}\xe2\x80\xa8", true}, {"-.5", true}, {"1.", true},
        {"\"\\x\"", true}, {"[{]}", false}, {"", false}, {"a{}", false}, {"{", false}, {"{}}", false},
        {"{\"a\":1,}", false}, {"[1,]", false}, {"tru", false}, {"01x", false}, {"\"\\u12g4\"", false},
        {"{'a': 1}", false}, {"1 2", false}, {"\"open", false},
    };
    for (size_t i = 0; i < sizeof documents / sizeof documents[0]; i++) {
        if (ol_fn_json_is_valid(S(documents[i].text)) != documents[i].valid) {
            harness_failures++;
            fprintf(stderr, "FAIL json_is_valid(%s)\n", documents[i].text);
        }
        harness_checks++;
    }
    char deep[1100];
    memset(deep, '[', 513);
    memset(deep + 513, ']', 513);
    deep[1026] = '\0';
    CHECK(!ol_fn_json_is_valid(S(deep)));
    CHECK(ol_fn_json_is_valid(S(deep + 1)) == false); /* unbalanced */
    deep[1025] = '\0';
    CHECK(ol_fn_json_is_valid(S(deep + 1)));            /* 512 levels */

    static const struct {
        const char* path;
        const char* str;
        long long integer;
        const char* type;
    } paths[] = {
        {"name", "Orlith", 0, "string"},
        {"n", "-42", -42, "number"},          /* the top-level key, not inner.n */
        {"inner.n", "7", 7, "number"},
        {"a", "", 0, "undefined"},            /* nested keys are not found from the top */
        {"inner.a", "deep", 0, "string"},
        {"inner", "{\"a\":\"deep\",\"n\":7}", 0, "object"},
        {"list", "[1,2.5,{\"k\":[\"x\",\"y\"]}]", 0, "array"},
        {"list[1]", "2.5", 2, "number"},
        {"list[+0]", "1", 1, "number"},
        {"list[2].k[1]", "y", 0, "string"},
        {"list[3]", "", 0, "undefined"},
        {"list[x]", "", 0, "undefined"},
        {"list[1", "", 0, "undefined"},
        {"list[0]tail", "1", 1, "number"},
        {" ..name.. ", "Orlith", 0, "string"},
        {"esc", "a\"q\" \xc3\xa9\n/", 0, "string"},
        {"ok", "true", 0, "bool"},
        {"nil", "null", 0, "null"},
        {"big", "null", INT64_MAX, "number"}, /* an infinity has no JSON text but null */
        {"f", "2.5", 2, "number"},
        {"missing", "", 0, "undefined"},
    };
    for (size_t i = 0; i < sizeof paths / sizeof paths[0]; i++) {
        ol_string_t str = ol_fn_json_get_str(doc, S(paths[i].path));
        ol_string_t type = ol_fn_json_get_type(doc, S(paths[i].path));
        long long integer = (long long)ol_fn_json_get_int(doc, S(paths[i].path));
        harness_checks++;
        if (strcmp(str.data, paths[i].str) != 0 || strcmp(type.data, paths[i].type) != 0 ||
            integer != paths[i].integer) {
            harness_failures++;
            fprintf(stderr, "FAIL json path '%s': \"%s\" %s %lld\n", paths[i].path, str.data, type.data, integer);
        }
    }
    CHECK_STR(ol_fn_json_get_str(doc, S("")), "{\"name\":\"Orlith\",\"n\":-42,\"f\":2.5,\"ok\":true,\"no\":false,"
                                            "\"inner\":{\"a\":\"deep\",\"n\":7},\"list\":[1,2.5,{\"k\":[\"x\",\"y\"]}],"
                                            "\"nil\":null,\"esc\":\"a\\\"q\\\" \xc3\xa9\\n/\",\"big\":null}");
    CHECK_STR(ol_fn_json_get_str(S("{\"a\": 1, \"a\": 2}"), S("a")), "1");
    CHECK_STR(ol_fn_json_get_str(S("[1, 2"), S("[0]")), "");
    CHECK_STR(ol_fn_json_get_str(S("[\"\\ud800\"]"), S("[0]")), "\xef\xbf\xbd");
    CHECK_INT(ol_fn_json_get_int(S("{\"v\": -1e300}"), S("v")), INT64_MIN);
    /* An integer literal that fits an Int reads exactly; past the range, or
       with a point or an exponent, it reads as a float. Past the range it is
       written back with its own digits. */
    ol_string_t ints = S("{\"id\": 1234567890123456789, \"max\": 9223372036854775807, \"min\": -9223372036854775808,"
                         " \"past\": 9223372036854775808, \"under\": -9223372036854775809, \"nz\": -0,"
                         " \"e\": 9007199254740993e0, \"p\": 9007199254740993.0, \"exact\": 9007199254740993}");
    CHECK_INT(ol_fn_json_get_int(ints, S("id")), 1234567890123456789LL);
    CHECK_STR(ol_fn_json_get_str(ints, S("id")), "1234567890123456789");
    CHECK_INT(ol_fn_json_get_int(ints, S("max")), INT64_MAX);
    CHECK_INT(ol_fn_json_get_int(ints, S("min")), INT64_MIN);
    CHECK_INT(ol_fn_json_get_int(ints, S("past")), INT64_MAX);
    CHECK_INT(ol_fn_json_get_int(ints, S("under")), INT64_MIN);
    CHECK_INT(ol_fn_json_get_int(ints, S("e")), 9007199254740992LL);
    CHECK_INT(ol_fn_json_get_int(ints, S("exact")), 9007199254740993LL);
    CHECK_DOUBLE(ol_fn_json_get_float(ints, S("exact")), 9007199254740992.0);
    CHECK_STR(ol_fn_json_get_str(ints, S("")),
              "{\"id\":1234567890123456789,\"max\":9223372036854775807,\"min\":-9223372036854775808,"
              "\"past\":9223372036854775808,\"under\":-9223372036854775809,\"nz\":-0,"
              "\"e\":9007199254740992,\"p\":9007199254740992,\"exact\":9007199254740993}");
    ol_string_t wide =
        S("[123456789012345678901, 000123456789012345678901, -0099999999999999999999,"
          " 123456789012345678901.0, 1e20]");
    CHECK_STR(ol_fn_json_get_str(wide, S("[0]")), "123456789012345678901");
    CHECK_STR(ol_fn_json_get_str(wide, S("")),
              "[123456789012345678901,123456789012345678901,-99999999999999999999,"
              "123456789012345683968,100000000000000000000]");
    CHECK_INT(ol_fn_json_get_int(wide, S("[2]")), INT64_MIN);
    CHECK_DOUBLE(ol_fn_json_get_float(wide, S("[0]")), 123456789012345678901.0);
    /* An escaped surrogate pair is its one character; a half alone is U+FFFD. */
    ol_string_t pairs = S("[\"\\ud83d\\ude00\", \"\\uD83D\\uDE00\", \"\\ud83d\\n\", \"\\ude00\\ud83d\", \"\\ud83dx\","
                          " \"\\ud83d\\ud83d\\ude00\"]");
    CHECK_STR(ol_fn_json_get_str(pairs, S("[0]")), "\xf0\x9f\x98\x80");
    CHECK_STR(ol_fn_json_get_str(pairs, S("[1]")), "\xf0\x9f\x98\x80");
    CHECK_STR(ol_fn_json_get_str(pairs, S("[2]")), "\xef\xbf\xbd\n");
    CHECK_STR(ol_fn_json_get_str(pairs, S("[3]")), "\xef\xbf\xbd\xef\xbf\xbd");
    CHECK_STR(ol_fn_json_get_str(pairs, S("[4]")), "\xef\xbf\xbdx");
    CHECK_STR(ol_fn_json_get_str(pairs, S("[5]")), "\xef\xbf\xbd\xf0\x9f\x98\x80");
    CHECK(!ol_fn_json_is_valid(S("\"\\ud83d\\u12\"")));
    CHECK_INT(ol_fn_json_get_int(S("{\"v\": -7.9}"), S("v")), -7);
    CHECK_INT(ol_fn_json_get_int(doc, S("name")), 0);
    CHECK_DOUBLE(ol_fn_json_get_float(doc, S("f")), 2.5);
    CHECK_DOUBLE(ol_fn_json_get_float(doc, S("list[1]")), 2.5);
    CHECK_DOUBLE(ol_fn_json_get_float(doc, S("ok")), 0.0);
    CHECK(ol_fn_json_get_bool(doc, S("ok")));
    CHECK(!ol_fn_json_get_bool(doc, S("no")));
    CHECK(!ol_fn_json_get_bool(doc, S("name")));
    CHECK_STR(ol_fn_json_get_type(S(""), S("x")), "undefined");

    CHECK_STR(ol_fn_json_stringify_str(S("say \"hi\"\\\n\t\x01\xc3\xa9")), "\"say \\\"hi\\\"\\\\\\n\\t\\u0001\xc3\xa9\"");
    CHECK_STR(ol_fn_json_stringify_str(S("")), "\"\"");
    CHECK_STR(ol_fn_json_stringify_int(-7), "-7");
    CHECK_STR(ol_fn_json_stringify_int(9007199254740993LL), "9007199254740993");
    CHECK_STR(ol_fn_json_stringify_int(INT64_MAX), "9223372036854775807");
    CHECK_STR(ol_fn_json_stringify_int(INT64_MIN), "-9223372036854775808");
    CHECK_STR(ol_fn_json_stringify_bool(true), "true");
    CHECK_STR(ol_fn_json_stringify_bool(false), "false");
    static const struct {
        double value;
        const char* text;
    } floats[] = {
        {3.14159265, "3.14159265"}, {2.0, "2"}, {-0.0, "-0"}, {1234567.5, "1234567.5"}, {0.1, "0.1"},
        {1e-7, "0.0000001"}, {-2.5e-5, "-0.000025"}, {1e15, "1000000000000000"}, {1e23, "99999999999999991611392"},
        {123456789012.25, "123456789012.25"}, {5e-324, NULL}, {1.0 / 3.0, "0.3333333333333333"},
        {2.2250738585072014e-308, NULL}, {NAN, "null"}, {INFINITY, "null"}, {-INFINITY, "null"},
    };
    for (size_t i = 0; i < sizeof floats / sizeof floats[0]; i++) {
        ol_string_t text = ol_fn_json_stringify_float(floats[i].value);
        harness_checks++;
        if (floats[i].text != NULL ? strcmp(text.data, floats[i].text) != 0
                                   : strtod(text.data, NULL) != floats[i].value) {
            harness_failures++;
            fprintf(stderr, "FAIL json_stringify_float(%.17g) is %s\n", floats[i].value, text.data);
        }
    }
}

/* Whether the thread keeps the document of `s`. */
static bool json_kept(ol_string_t s) {
    for (int i = 0; i < OL_JSON_KEPT; i++)
        if (ol_str_cursor_here->json_data[i] == s.data && ol_str_cursor_here->json_len[i] == s.len) return true;
    return false;
}

/* The documents read last are kept with their texts: queries on the same
   text reuse them, and no other text is ever answered from them. */
static void test_json_kept(void) {
    for (int i = 0; i < OL_JSON_KEPT; i++) {
        ol_json_index_free((ol_json_index_t*)ol_str_cursor_here->json_index[i]);
        ol_str_cursor_here->json_index[i] = NULL;
        ol_str_cursor_here->json_data[i] = NULL;
    }
    /* A text read, then grown in place: the same bytes, a longer text. */
    ol_string_t one = ol_str_concat(ol_str_lit("[1"), ol_str_lit(", 2"));
    CHECK(one.block != NULL);
    CHECK(!ol_fn_json_is_valid(one));
    ol_string_t two = ol_str_concat(one, ol_str_lit("]"));
    CHECK(two.data == one.data);
    CHECK(ol_fn_json_is_valid(two));
    CHECK_INT(ol_fn_json_get_int(two, S("[1]")), 2);
    CHECK(!ol_fn_json_is_valid(one));
    CHECK(json_kept(one) && json_kept(two));
    /* A text given back takes the document with it, so a text made later
       where it was is read anew. */
    ol_string_t made = ol_str_concat_fresh(ol_str_lit("{\"v\": "), ol_str_lit("1}"));
    CHECK_INT(ol_fn_json_get_int(made, S("v")), 1);
    CHECK(json_kept(made));
    ol_str_drop(made);
    CHECK(!json_kept(made));
    made = ol_str_concat_fresh(ol_str_lit("{\"v\": "), ol_str_lit("2}"));
    CHECK_INT(ol_fn_json_get_int(made, S("v")), 2);
    ol_string_t other = ol_str_concat_fresh(ol_str_lit("{\"w\": "), ol_str_lit("3}"));
    ol_str_drop(other); /* another text's block leaves the document kept */
    CHECK(json_kept(made) && !json_kept(other));
    /* When full, the shortest text's document gives way. */
    ol_string_t longest = S("{\"v\": [1, 2, 3, 4, 5, 6, 7, 8, 9]}");
    CHECK_INT(ol_fn_json_get_int(longest, S("v[8]")), 9);
    CHECK(json_kept(longest) && json_kept(made) && json_kept(two) && !json_kept(one));
    ol_string_t newcomer = S("[true, false]");
    CHECK(ol_fn_json_get_bool(newcomer, S("[0]")));
    CHECK(json_kept(longest) && json_kept(newcomer) && json_kept(made) && !json_kept(two));
    CHECK_INT(ol_fn_json_get_int(made, S("v")), 2);
    /* Large objects are searched through their sorted keys: the first of
       equal keys counts, and an object with a key written with an escape,
       or of bytes that are not UTF-8, is scanned. */
    static const struct {
        const char* path;
        long long value;
        const char* type;
    } keys[] = {
        {"k0", 0, "number"}, {"k7", 7, "number"}, {"k39", 39, "number"}, {"k", 1, "number"},
        {"\xc3\xa9", 5, "number"}, {"k40", 0, "undefined"}, {"k3", 3, "number"}, {"k39x", 0, "undefined"},
        {"j", 0, "undefined"}, {"l", 0, "undefined"}, {"k7.x", 0, "undefined"},
    };
    static const char* const firsts[] = {"", "\"k\\u0040\": 0, ", "\"\xff\": 0, "};
    for (size_t round = 0; round < sizeof firsts / sizeof firsts[0]; round++) {
        char text[2048];
        size_t at = (size_t)snprintf(text, sizeof text, "{%s", firsts[round]);
        for (int i = 39; i >= 0; i--) at += (size_t)snprintf(text + at, sizeof text - at, "\"k%d\": %d, ", i, i);
        snprintf(text + at, sizeof text - at, "\"k7\": -1, \"\": 99, \"\xc3\xa9\": 5, \"k\": 1}");
        ol_string_t large = S(text);
        for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++) {
            long long got = (long long)ol_fn_json_get_int(large, S(keys[i].path));
            ol_string_t type = ol_fn_json_get_type(large, S(keys[i].path));
            harness_checks++;
            if (got != keys[i].value || strcmp(type.data, keys[i].type) != 0) {
                harness_failures++;
                fprintf(stderr, "FAIL json large object (round %d) '%s': %lld %s\n", (int)round, keys[i].path, got,
                        type.data);
            }
        }
        CHECK_STR(ol_fn_json_get_type(large, S("k@")), round == 1 ? "number" : "undefined");
    }
}

/* URL coding and the reading of HTTP answers, as the other engines do them. */
static void test_url_and_http_bodies(void) {
    /* Each text, its coding, and what decoding that gives back. */
    static const struct {
        const char* text;
        const char* encoded;
        const char* back;
    } encodes[] = {
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"a b&=/?+%", "a%20b%26%3D%2F%3F%2B%25", "a b&=/?+%"},
        {"\xc3\xa9\xf0\x9f\x98\x80", "%C3%A9%F0%9F%98%80", "\xc3\xa9\xf0\x9f\x98\x80"},
        {"", "", ""},
        {"\x01\x7f\xff", "%01%7F%FF", "\x01\x7f\xef\xbf\xbd"},
    };
    for (size_t i = 0; i < sizeof encodes / sizeof encodes[0]; i++) {
        CHECK_STR(ol_fn_net_url_encode(S(encodes[i].text)), encodes[i].encoded);
        CHECK_STR(ol_fn_net_url_decode(S(encodes[i].encoded)), encodes[i].back);
    }
    static const struct {
        const char* encoded;
        const char* decoded;
    } decodes[] = {
        {"a+b", "a b"}, {"%4a%4A", "JJ"}, {"50%", "50%"}, {"50%4", "50%4"}, {"%zz", "%zz"}, {"%%41", "%A"},
        {"%+A", "\n"}, {"%+", "% "}, {"%+g", "% g"}, {"%-A", "%-A"}, {"%ZZ%2B", "%ZZ+"}, {"a+%", "a %"},
        {"%C3", "\xef\xbf\xbd"}, {"%e2%82%ac", "\xe2\x82\xac"},
    };
    for (size_t i = 0; i < sizeof decodes / sizeof decodes[0]; i++)
        CHECK_STR(ol_fn_net_url_decode(S(decodes[i].encoded)), decodes[i].decoded);
    ol_string_t nul = ol_fn_net_url_decode(S("a%00b"));
    CHECK(nul.len == 3 && memcmp(nul.data, "a\0b", 3) == 0);
    CHECK_STR(ol_fn_net_url_encode(ol_str_from_bytes("a\0b", 3)), "a%00b");

    static const struct {
        const char* answer;
        const char* body;
    } answers[] = {
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world"},
        {"HTTP/1.1 200 OK\r\ntransfer-encoding: CHUNKED\r\n\r\n4\r\ncaf\xc3\r\n2\r\n\xa9!\r\n0\r\n\r\n", "caf\xc3\xa9!"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding:chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", "5\r\nhello\r\n0\r\n\r\n"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=1\r\nabcd\r\n2 \t;y\r\nef\r\n0\r\n\r\n", "abcdef"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n;x\r\ncd\r\n0\r\n\r\n", "ab"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n +A \r\n0123456789\r\n0\r\n", "0123456789"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nshort", "short"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX", "abc"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2", "abc"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\nab", ""},
        {"HTTP/1.1 200 OK\nConnection: close\n\nbare line feeds", "bare line feeds"},
        {"no blank line", "no blank line"},
        {"HTTP/1.1 404 Not Found\r\n\r\ngone \xff", "gone \xef\xbf\xbd"},
        {"HTTP/1.1 200 OK\r\n\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx", "Transfer-Encoding: chunked\r\n\r\n1\r\nx"},
    };
    for (size_t i = 0; i < sizeof answers / sizeof answers[0]; i++)
        CHECK_STR(ol_http_body(S(answers[i].answer)), answers[i].body);
}

static void test_assertions(void) {
    const char* differ = "Assertion failed: expected values to differ, but both were ";
    char want[128];
    CHECK_THROWS(ol_fn_panic(S("boom")), "Panic: boom");
    CHECK_THROWS(ol_fn_assert(false, S("custom")), "Assertion failed: custom");
    CHECK_THROWS(ol_fn_assert(false, S("")), "Assertion failed: ");
    CHECK_THROWS(ol_fn_assert(false, ol_no_text), "Assertion failed: assertion failed");
    CHECK_NO_THROW(ol_fn_assert(true, S("x")));
    CHECK_NO_THROW(ol_fn_assert(true, ol_no_text));
    CHECK_THROWS(ol_fn_assert_eq(2, 3, ol_no_text), "Assertion failed: expected `3`, got `2`");
    CHECK_THROWS(ol_fn_assert_eq(2, 3, S("sums")), "Assertion failed: expected `3`, got `2` (sums)");
    CHECK_THROWS(ol_fn_assert_eq(2, 3, S("")), "Assertion failed: expected `3`, got `2` ()");
    CHECK_NO_THROW(ol_fn_assert_eq(4, 4, ol_no_text));
    snprintf(want, sizeof want, "%s`5`", differ);
    CHECK_THROWS(ol_fn_assert_ne(5, 5, ol_no_text), want);
    CHECK_NO_THROW(ol_fn_assert_ne(5, 6, ol_no_text));
    CHECK_THROWS(ol_fn_assert_eq_bool(true, false, ol_no_text), "Assertion failed: expected `false`, got `true`");
    snprintf(want, sizeof want, "%s`false` (n)", differ);
    CHECK_THROWS(ol_fn_assert_ne_bool(false, false, S("n")), want);
    CHECK_NO_THROW(ol_fn_assert_eq_bool(true, true, ol_no_text));
    /* Floats in the machine's digits: shortest, positional, NaN unequal to itself. */
    CHECK_THROWS(ol_fn_assert_eq_float(0.1 + 0.2, 0.3, ol_no_text),
                 "Assertion failed: expected `0.3`, got `0.30000000000000004`");
    CHECK_THROWS(ol_fn_assert_eq_float(NAN, NAN, ol_no_text), "Assertion failed: expected `NaN`, got `NaN`");
    CHECK_THROWS(ol_fn_assert_eq_float(1e23, 2.0, ol_no_text),
                 "Assertion failed: expected `2`, got `100000000000000000000000`");
    CHECK_THROWS(ol_fn_assert_eq_float(-INFINITY, 1e-7, ol_no_text),
                 "Assertion failed: expected `0.0000001`, got `-inf`");
    snprintf(want, sizeof want, "%s`-0`", differ);
    CHECK_THROWS(ol_fn_assert_ne_float(-0.0, 0.0, ol_no_text), want);
    CHECK_NO_THROW(ol_fn_assert_eq_float(2.5, 2.5, ol_no_text));
    CHECK_THROWS(ol_fn_assert_eq_str(S("a"), S("b"), S("note")), "Assertion failed: expected `b`, got `a` (note)");
    snprintf(want, sizeof want, "%s`same`", differ);
    CHECK_THROWS(ol_fn_assert_ne_str(S("same"), S("same"), ol_no_text), want);
    CHECK_NO_THROW(ol_fn_assert_ne_str(S("a"), S("b"), ol_no_text));
    CHECK_THROWS(ol_throw(S("")), "");
    ol_string_t no_data = ol_no_text;
    CHECK_THROWS(ol_throw(no_data), "");
    char big[3000];
    memset(big, 'm', sizeof big - 1);
    big[sizeof big - 1] = '\0';
    CHECK_THROWS(ol_throw(S(big)), big);
    /* A message is caught whole: every byte of any length, a NUL among them. */
    {
        ol_try_frame_t frame;
        frame.prev = ol_current_try;
        ol_current_try = &frame;
        if (setjmp(frame.env) == 0) {
            ol_fn_panic(ol_str_concat(S(big), ol_str_from_bytes("\0z", 2)));
            ol_current_try = frame.prev;
            CHECK(!"expected a throw");
        } else {
            ol_current_try = frame.prev;
            CHECK_INT(frame.err.len, 7 + 2999 + 2);
            CHECK(memcmp(frame.err.data, "Panic: mmm", 10) == 0);
            CHECK(memcmp(frame.err.data + 7 + 2999, "\0z", 2) == 0);
        }
    }
    /* Nested frames: the inner catch sees its own throw, the outer one the rethrow. */
    CHECK_THROWS(
        {
            ol_try_frame_t inner;
            inner.prev = ol_current_try;
            ol_current_try = &inner;
            if (setjmp(inner.env) == 0) {
                ol_throw(S("first"));
            } else {
                ol_current_try = inner.prev;
                ol_throw(ol_str_concat(S("again: "), inner.err));
            }
        },
        "again: first");
}

/* A function of the program as the generator writes it: the frames open
   with its own come last, and a call passes one more. */
static int64_t harness_nest(int64_t n, int ol_frames) {
    ol_check_frames(ol_frames);
    return n == 0 ? ol_frames : harness_nest(n - 1, ol_frames + 1);
}

static void test_call_depth(void) {
    /* From the top level (frame 1), 1023 calls nest; the next fails. */
    const int ol_frames = 1;
    CHECK_INT(harness_nest(1022, ol_frames + 1), 1024);
    CHECK_THROWS(harness_nest(1023, ol_frames + 1), "Call stack overflow (max depth 1024 frames)");
    CHECK_THROWS(harness_nest(100000, ol_frames + 1), "Call stack overflow (max depth 1024 frames)");
    CHECK_INT(harness_nest(5, ol_frames + 1), 7);
}

/* Whether a command the program starts would not hold the handle: it is
   close-on-exec (not inheritable on Windows). */
static bool stays_in_program(int64_t handle) {
#ifdef _WIN32
    DWORD flags = 0;
    return GetHandleInformation((HANDLE)(intptr_t)handle, &flags) && (flags & HANDLE_FLAG_INHERIT) == 0;
#else
    int flags = fcntl((int)handle, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
#endif
}

static bool file_stays_in_program(FILE* f) {
#ifdef _WIN32
    return f != NULL && stays_in_program((int64_t)_get_osfhandle(_fileno(f)));
#else
    return f != NULL && stays_in_program(fileno(f));
#endif
}

/* Names, folder entries and environment values beyond ASCII reach the
   system as they are written: on Windows through the wide calls, so the
   file found under its UTF-16 name is the one written under its UTF-8 one. */
static void test_names_beyond_ascii(const char* dir) {
    char folder[1024], file[1100], other[1100];
    snprintf(folder, sizeof folder, "%s/\xCF\x89-caf\xC3\xA9/\xE2\x82\xAC", dir); /* ω-café/€ */
    CHECK(ol_fn_fs_create_dir(S(folder)));
    CHECK(ol_fn_fs_is_dir(S(folder)));
    snprintf(file, sizeof file, "%s/\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt", folder); /* ωμέγα.txt */
    CHECK(ol_fn_fs_write_to_string(S(file), S("\xCF\x89")));
    CHECK(ol_fn_fs_append_to_string(S(file), S("!")));
    CHECK(ol_fn_fs_file_exists(S(file)));
    CHECK(ol_fn_os_file_exists(S(file)));
    CHECK(ol_fn_fs_is_file(S(file)));
    CHECK_INT(ol_fn_fs_file_size(S(file)), 3);
    CHECK_STR(ol_fn_fs_read_to_string(S(file)), "\xCF\x89!");
    ol_array_t names = ol_fn_fs_list_dir(S(folder));
    CHECK_INT(names.len, 1);
    if (names.len == 1) CHECK_STR(slot_str(names, 0), "\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt");
    snprintf(other, sizeof other, "%s/\xC3\xBC.txt", folder); /* ü.txt */
    CHECK(ol_fn_fs_copy_file(S(file), S(other)));
    CHECK_STR(ol_fn_fs_read_to_string(S(other)), "\xCF\x89!");
    CHECK(ol_fn_fs_write_to_string(S(other), S("replaced")));
    CHECK(ol_fn_fs_move_file(S(file), S(other)));
    CHECK(!ol_fn_fs_file_exists(S(file)));
    CHECK_STR(ol_fn_fs_read_to_string(S(other)), "\xCF\x89!");
    for (int mode = 0; mode < 3; mode++) {
        FILE* f = ol_open_file(S(other), mode == 0 ? "rb" : mode == 1 ? "ab" : "wb");
        CHECK(file_stays_in_program(f));
        if (f != NULL) fclose(f);
    }
#ifdef _WIN32
    {
        wchar_t wide[1024];
        MultiByteToWideChar(CP_UTF8, 0, dir, -1, wide, 900);
        wcscat(wide, L"\\\x03C9-caf\x00E9\\\x20AC\\\x00FC.txt");
        FILE* f = _wfopen(wide, L"rb");
        CHECK(f != NULL);
        if (f != NULL) fclose(f);
    }
#endif
    CHECK(ol_fn_fs_remove_file(S(other)));
    CHECK_INT(ol_fn_fs_list_dir(S(folder)).len, 0);
    CHECK(ol_fn_os_set_env(S("OL_HARNESS_\xCE\xA9"), S("\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1")));
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_\xCE\xA9")), "\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1");
    CHECK(ol_fn_os_set_env(S("OL_HARNESS_GREEK"), S("\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1")));
#ifdef _WIN32
    CHECK(_wgetenv(L"OL_HARNESS_GREEK") == NULL || wcscmp(_wgetenv(L"OL_HARNESS_GREEK"), L"\x03C9\x03BC\x03AD\x03B3\x03B1") == 0);
    {
        wchar_t value[16];
        CHECK(GetEnvironmentVariableW(L"OL_HARNESS_GREEK", value, 16) == 5 && wcscmp(value, L"\x03C9\x03BC\x03AD\x03B3\x03B1") == 0);
    }
    /* The command sees the value, and its own text, as written. */
    CHECK_INT(ol_fn_os_exec(S("if \"%OL_HARNESS_GREEK%\"==\"\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\" (exit 0) else (exit 5)")), 0);
#else
    CHECK_INT(ol_fn_os_exec(S("test \"$OL_HARNESS_GREEK\" = '\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1'")), 0);
#endif
    {
        /* The working folder comes back as it was entered. */
        ol_string_t start = ol_fn_os_get_cwd();
        char want[1100];
        snprintf(want, sizeof want, "%s/\xCF\x89-caf\xC3\xA9", dir);
#ifdef _WIN32
        wchar_t wide[1100];
        MultiByteToWideChar(CP_UTF8, 0, want, -1, wide, 1100);
        CHECK(_wchdir(wide) == 0);
        CHECK(ol_fn_str_ends_with(ol_fn_os_get_cwd(), S("\\\xCF\x89-caf\xC3\xA9")));
        MultiByteToWideChar(CP_UTF8, 0, ol_str_c(start), -1, wide, 1100);
        CHECK(_wchdir(wide) == 0);
#else
        CHECK(chdir(want) == 0);
        CHECK_STR(ol_fn_os_get_cwd(), want);
        CHECK(chdir(ol_str_c(start)) == 0);
#endif
    }
}

/* Streams the system gives no size for (a pipe, a FIFO, a /proc file)
   are read to their end: a writer's 200,000 bytes, past any pipe's buffer
   and many times the first room a read takes. */
#define HARNESS_STREAM_BYTES 200000
static char harness_stream[HARNESS_STREAM_BYTES];
#ifdef _WIN32
static DWORD WINAPI harness_pipe_writer(LPVOID pipe) {
    HANDLE h = (HANDLE)pipe;
    if (ConnectNamedPipe(h, NULL) || GetLastError() == ERROR_PIPE_CONNECTED) {
        DWORD wrote = 0;
        for (size_t at = 0; at < HARNESS_STREAM_BYTES; at += wrote)
            if (!WriteFile(h, harness_stream + at, (DWORD)(HARNESS_STREAM_BYTES - at), &wrote, NULL)) break;
        FlushFileBuffers(h);
    }
    CloseHandle(h);
    return 0;
}
#else
static void* harness_fifo_writer(void* path) {
    int fd = open((const char*)path, O_WRONLY | O_CLOEXEC);
    ssize_t wrote = 0;
    for (size_t at = 0; fd >= 0 && at < HARNESS_STREAM_BYTES; at += (size_t)wrote)
        if ((wrote = write(fd, harness_stream + at, HARNESS_STREAM_BYTES - at)) <= 0) break;
    if (fd >= 0) close(fd);
    return NULL;
}
#endif

static void test_unsized_files(const char* dir) {
    for (size_t i = 0; i < HARNESS_STREAM_BYTES; i++) harness_stream[i] = (char)('a' + i % 26);
#ifdef _WIN32
    (void)dir;
    const char* name = "\\\\.\\pipe\\ol_harness_stream";
    HANDLE pipe = CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, NULL);
    CHECK(pipe != INVALID_HANDLE_VALUE);
    HANDLE writer = CreateThread(NULL, 0, harness_pipe_writer, pipe, 0, NULL);
    ol_string_t got = ol_fn_fs_read_to_string(S(name));
    WaitForSingleObject(writer, INFINITE);
    CloseHandle(writer);
#else
    char name[1100];
    snprintf(name, sizeof name, "%s/stream.fifo", dir);
    CHECK(mkfifo(name, 0600) == 0);
    /* The size is the metadata's: asking it waits for no writer. */
    CHECK_INT(ol_fn_fs_file_size(S(name)), 0);
    pthread_t writer;
    CHECK(pthread_create(&writer, NULL, harness_fifo_writer, name) == 0);
    ol_string_t got = ol_fn_fs_read_to_string(S(name));
    pthread_join(writer, NULL);
#endif
    CHECK_INT(got.len, HARNESS_STREAM_BYTES);
    CHECK(got.len == HARNESS_STREAM_BYTES && memcmp(got.data, harness_stream, HARNESS_STREAM_BYTES) == 0);
#ifdef __linux__
    /* A /proc file reports 0 bytes; read or copied, it holds its lines. */
    char copy[1100];
    snprintf(copy, sizeof copy, "%s/status.txt", dir);
    CHECK(ol_fn_str_contains(ol_fn_fs_read_to_string(S("/proc/self/status")), S("Name:")));
    CHECK(ol_fn_fs_copy_file(S("/proc/self/status"), S(copy)));
    CHECK(ol_fn_str_contains(ol_fn_fs_read_to_string(S(copy)), S("Name:")));
    CHECK_INT(ol_fn_fs_file_size(S("/proc/self/status")), 0);
#endif
}

static void test_os_and_files(const char* dir) {
    char path[1024];
#ifdef _WIN32
    CHECK_STR(ol_fn_os_name(), "windows");
    CHECK_STR(ol_fn_os_family(), "windows");
    CHECK_STR(ol_fn_path_sep(), "\\");
    CHECK_STR(ol_fn_line_sep(), "\r\n");
#else
    CHECK_STR(ol_fn_os_name(), "linux");
    CHECK_STR(ol_fn_os_family(), "unix");
    CHECK_STR(ol_fn_path_sep(), "/");
    CHECK_STR(ol_fn_line_sep(), "\n");
#endif
    CHECK_STR(ol_fn_os_arch(), "x86_64");
    CHECK(ol_fn_os_get_cwd().len > 0);
#ifndef _WIN32
    {
        /* A folder whose path is far longer than 1,023 bytes comes back whole. */
        ol_string_t start = ol_fn_os_get_cwd();
        char want[4096];
        size_t want_len = start.len;
        memcpy(want, start.data, start.len);
        bool entered = true;
        for (int depth = 0; depth < 12 && entered; depth++) {
            static const char level[] = "/deep-folder-of-one-hundred-bytes-deep-folder-of-one-hundred-bytes-deep-folder-of-one-hundred-byte";
            entered = (mkdir(level + 1, 0777) == 0 || errno == EEXIST) && chdir(level + 1) == 0;
            memcpy(want + want_len, level, sizeof level - 1);
            want_len += sizeof level - 1;
        }
        want[want_len] = '\0';
        CHECK(entered);
        CHECK_INT(ol_fn_os_get_cwd().len, (int64_t)want_len);
        CHECK_STR(ol_fn_os_get_cwd(), want);
        CHECK(chdir(start.data) == 0);
    }
#endif
    CHECK(ol_fn_os_get_pid() > 0);
    CHECK(ol_fn_os_set_env(S("OL_HARNESS_VAR"), S("v1")));
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_VAR")), "v1");
    CHECK(ol_fn_os_set_env(S("OL_HARNESS_VAR"), S("v2")));
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_VAR")), "v2");
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_UNSET_VAR")), "");
#ifdef _WIN32
    char huge[2100];
    memset(huge, 'v', sizeof huge - 1);
    huge[sizeof huge - 1] = '\0';
    CHECK(ol_fn_os_set_env(S("OL_HARNESS_HUGE"), S(huge)));
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_HUGE")), huge);
#endif
    /* The exit code, as on the machine; on POSIX 128 + N for a command
       ended by signal N. */
    CHECK_INT(ol_fn_os_exec(S("exit 3")), 3);
    CHECK_INT(ol_fn_os_exec(S("exit 0")), 0);
#ifndef _WIN32
    CHECK_INT(ol_fn_os_exec(S("exit 300")), 44);
    CHECK_INT(ol_fn_os_exec(S("kill -9 $$")), 137);
    CHECK_INT(ol_fn_os_exec(S("kill -15 $$")), 143);
#endif

    /* A name or a command holding a NUL names nothing (the C library would
       read it up to the NUL); a name holding "=" names no variable. */
    CHECK(!ol_fn_os_set_env(ol_str_from_bytes("OL_HARNESS_VAR\0X", 16), S("x")));
    CHECK(!ol_fn_os_set_env(S("OL_HARNESS_VAR"), ol_str_from_bytes("a\0b", 3)));
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_VAR")), "v2");
    CHECK_STR(ol_fn_os_get_env(ol_str_from_bytes("OL_HARNESS_VAR\0X", 16)), "");
    CHECK(ol_fn_os_set_env(S("OL_HARNESS_EQ"), S("a=b")));
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_EQ=a")), "");
    CHECK_INT(ol_fn_os_exec(ol_str_from_bytes("exit 0\0; exit 3", 16)), -1);
#ifndef _WIN32
    /* A value that is not UTF-8: each such byte reads as U+FFFD. */
    CHECK(setenv("OL_HARNESS_LATIN", "K\xF6ln \xFF", 1) == 0);
    CHECK_STR(ol_fn_os_get_env(S("OL_HARNESS_LATIN")), "K\xEF\xBF\xBDln \xEF\xBF\xBD");
#endif

    ol_array_t args = ol_fn_os_get_args();
    CHECK_INT(args.len, (int64_t)ol_saved_argc);
    if (args.len > 1) CHECK_STR(slot_str(args, 1), dir);
    int saved_argc = ol_saved_argc;
    ol_saved_argc = 0;
    CHECK_INT(ol_fn_os_get_args().len, 0);
    ol_saved_argc = saved_argc;

    snprintf(path, sizeof path, "%s/sub", dir);
    ol_string_t sub = S(path);
    CHECK(ol_fn_fs_create_dir(sub));
    /* A folder already there is no failure; missing parents are made. */
    CHECK(ol_fn_fs_create_dir(sub));
    CHECK(ol_fn_fs_is_dir(sub));
    CHECK(!ol_fn_fs_is_file(sub));
    snprintf(path, sizeof path, "%s/made/deeper/x", dir);
    CHECK(ol_fn_fs_create_dir(S(path)));
    CHECK(ol_fn_fs_is_dir(S(path)));
    snprintf(path, sizeof path, "%s/made//deeper/y/", dir);
    CHECK(ol_fn_fs_create_dir(S(path)));
    snprintf(path, sizeof path, "%s/made/deeper/y", dir);
    CHECK(ol_fn_fs_is_dir(S(path)));
    CHECK(!ol_fn_fs_create_dir(S("")));

    snprintf(path, sizeof path, "%s/sub/a.txt", dir);
    ol_string_t file = S(path);
    CHECK(!ol_fn_fs_file_exists(file));
    CHECK_INT(ol_fn_fs_file_size(file), -1);
    CHECK_STR(ol_fn_fs_read_to_string(file), "");
    CHECK(ol_fn_fs_write_to_string(file, S("line1\r\n")));
    CHECK(ol_fn_fs_append_to_string(file, ol_str_from_bytes("x\0y\n", 4)));
    CHECK(ol_fn_fs_file_exists(file));
    CHECK(ol_fn_os_file_exists(file));
    CHECK(ol_fn_fs_is_file(file));
    CHECK(!ol_fn_fs_is_dir(file));
    /* A file on the way: no folder there, none made. */
    CHECK(!ol_fn_fs_create_dir(file));
    snprintf(path, sizeof path, "%s/sub/a.txt/x/y", dir);
    CHECK(!ol_fn_fs_create_dir(S(path)));
    CHECK(ol_fn_fs_is_file(file));
    CHECK_INT(ol_fn_fs_file_size(file), 11);
    ol_string_t content = ol_fn_fs_read_to_string(file);
    CHECK_INT(content.len, 11);
    CHECK(memcmp(content.data, "line1\r\nx\0y\n", 11) == 0);
    CHECK(ol_fn_fs_write_to_string(file, S("")));
    CHECK_INT(ol_fn_fs_file_size(file), 0);
    CHECK_STR(ol_fn_fs_read_to_string(file), "");

    char big_path[1024];
    snprintf(big_path, sizeof big_path, "%s/sub/big.bin", dir);
    char* big = (char*)malloc(10000);
    for (int i = 0; i < 10000; i++) big[i] = (char)(i * 7);
    CHECK(ol_fn_fs_write_to_string(S(big_path), ol_str_from_bytes(big, 10000)));
    char copy_path[1024];
    snprintf(copy_path, sizeof copy_path, "%s/sub/copy.bin", dir);
    CHECK(ol_fn_fs_copy_file(S(big_path), S(copy_path)));
    /* The copy holds the bytes as they are (read here byte for byte: as a
       text, the bytes that are not UTF-8 would read as U+FFFD). */
    char* copied = (char*)malloc(10001);
    FILE* copy_file = fopen(copy_path, "rb");
    size_t copied_len = copy_file != NULL ? fread(copied, 1, 10001, copy_file) : 0;
    if (copy_file != NULL) fclose(copy_file);
    CHECK_INT((int64_t)copied_len, 10000);
    CHECK(copied_len == 10000 && memcmp(copied, big, 10000) == 0);
    free(copied);
    free(big);
    /* A copy never starts from a folder, nor onto its own source. */
    CHECK(!ol_fn_fs_copy_file(sub, S(copy_path)));
    CHECK_INT(ol_fn_fs_file_size(S(copy_path)), 10000);
    CHECK(!ol_fn_fs_copy_file(S(big_path), S(big_path)));
    CHECK_INT(ol_fn_fs_file_size(S(big_path)), 10000);
    /* Text read from a file: each byte that is not part of valid UTF-8 reads
       as U+FFFD, the rest (a NUL and a line end included) as it is. */
    snprintf(path, sizeof path, "%s/sub/latin1.txt", dir);
    CHECK(ol_fn_fs_write_to_string(S(path), ol_str_from_bytes("M\xFCller\0\n\xC3\xA9\xE2\x82", 12)));
    ol_string_t latin1 = ol_fn_fs_read_to_string(S(path));
    CHECK(latin1.len == 18 && memcmp(latin1.data, "M\xEF\xBF\xBDller\0\n\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD", 18) == 0);
    CHECK(ol_fn_os_remove_file(S(path)));
#ifndef _WIN32
    /* A write that fails only at the flush or the close is a failure. */
    CHECK(!ol_fn_fs_write_to_string(S("/dev/full"), S("abc")));
    CHECK(!ol_fn_fs_append_to_string(S("/dev/full"), S("abc")));
    CHECK(!ol_fn_fs_copy_file(S(big_path), S("/dev/full")));
#endif
    snprintf(path, sizeof path, "%s/sub/none.bin", dir);
    CHECK(!ol_fn_fs_copy_file(S(path), S(copy_path)));
    snprintf(path, sizeof path, "%s/missing/out.bin", dir);
    CHECK(!ol_fn_fs_copy_file(S(big_path), S(path)));
    CHECK(!ol_fn_fs_write_to_string(S(path), S("x")));
    CHECK(!ol_fn_fs_append_to_string(S(path), S("x")));

    char moved_path[1024];
    snprintf(moved_path, sizeof moved_path, "%s/sub/moved.bin", dir);
    CHECK(ol_fn_fs_move_file(S(copy_path), S(moved_path)));
    CHECK(!ol_fn_fs_file_exists(S(copy_path)));
    CHECK(!ol_fn_fs_move_file(S(copy_path), S(moved_path)));

    ol_array_t names = ol_fn_fs_list_dir(sub);
    CHECK_INT(names.len, 3);
    int seen = 0;
    for (size_t i = 0; i < names.len; i++) {
        ol_string_t name = slot_str(names, i);
        if (ol_str_eq(name, S("a.txt"))) seen |= 1;
        if (ol_str_eq(name, S("big.bin"))) seen |= 2;
        if (ol_str_eq(name, S("moved.bin"))) seen |= 4;
    }
    CHECK_INT(seen, 7);
    for (int i = 0; i < 20; i++) {
        snprintf(path, sizeof path, "%s/sub/f%02d", dir, i);
        ol_fn_fs_write_to_string(S(path), S(""));
    }
    CHECK_INT(ol_fn_fs_list_dir(sub).len, 23);
    snprintf(path, sizeof path, "%s/nope", dir);
    CHECK_INT(ol_fn_fs_list_dir(S(path)).len, 0);
#ifndef _WIN32
    {
        /* A name that is not UTF-8 is listed, each such byte as U+FFFD. */
        snprintf(path, sizeof path, "%s/latin", dir);
        CHECK(mkdir(path, 0777) == 0);
        snprintf(path, sizeof path, "%s/latin/n\xFFx", dir);
        FILE* f = fopen(path, "wb");
        CHECK(f != NULL);
        if (f != NULL) fclose(f);
        snprintf(path, sizeof path, "%s/latin", dir);
        ol_array_t latin = ol_fn_fs_list_dir(S(path));
        CHECK_INT(latin.len, 1);
        if (latin.len == 1) CHECK_STR(slot_str(latin, 0), "n\xEF\xBF\xBDx");
    }
#endif
    {
        /* A path holding a NUL names no file: nothing is read, written,
           copied, moved, made or removed ("victim\0.bak" is not "victim"). */
        char victim[1024], other[1024];
        snprintf(victim, sizeof victim, "%s/victim", dir);
        snprintf(other, sizeof other, "%s/other", dir);
        size_t n = strlen(victim);
        CHECK(ol_fn_fs_write_to_string(S(victim), S("precious")));
        CHECK(ol_fn_fs_write_to_string(S(other), S("other")));
        memcpy(victim + n, "\0.bak", 6);
        ol_string_t cut = ol_str_from_bytes(victim, n + 5);
        CHECK(!ol_fn_fs_write_to_string(cut, S("lost")));
        CHECK(!ol_fn_fs_append_to_string(cut, S("lost")));
        CHECK_STR(ol_fn_fs_read_to_string(cut), "");
        CHECK(!ol_fn_fs_file_exists(cut));
        CHECK(!ol_fn_os_file_exists(cut));
        CHECK_INT(ol_fn_fs_file_size(cut), -1);
        CHECK(!ol_fn_fs_is_file(cut));
        CHECK(!ol_fn_fs_copy_file(cut, S(other)));
        CHECK(!ol_fn_fs_copy_file(S(other), cut));
        CHECK(!ol_fn_fs_move_file(cut, S(other)));
        CHECK(!ol_fn_fs_move_file(S(other), cut));
        CHECK(!ol_fn_fs_remove_file(cut));
        CHECK(!ol_fn_os_remove_file(cut));
        victim[n] = '\0';
        snprintf(path, sizeof path, "%s/sub", dir);
        n = strlen(path);
        memcpy(path + n, "\0/x", 4);
        CHECK(!ol_fn_fs_is_dir(ol_str_from_bytes(path, n + 1)));
        CHECK_INT(ol_fn_fs_list_dir(ol_str_from_bytes(path, n + 1)).len, 0);
        CHECK(!ol_fn_fs_create_dir(ol_str_from_bytes(path, n + 3)));
        CHECK_STR(ol_fn_fs_read_to_string(S(victim)), "precious");
        CHECK_STR(ol_fn_fs_read_to_string(S(other)), "other");
        CHECK(ol_fn_os_remove_file(S(victim)));
        CHECK(ol_fn_os_remove_file(S(other)));
    }

    CHECK(ol_fn_fs_remove_file(file));
    CHECK(!ol_fn_fs_remove_file(file));
    /* A folder, empty or not, is not a file to remove. */
    snprintf(path, sizeof path, "%s/made/deeper/x", dir);
    CHECK(!ol_fn_fs_remove_file(S(path)));
    CHECK(!ol_fn_os_remove_file(S(path)));
    CHECK(ol_fn_fs_is_dir(S(path)));
    test_names_beyond_ascii(dir);
    CHECK(ol_fn_os_remove_file(S(moved_path)));
    CHECK(!ol_fn_os_file_exists(S(moved_path)));

    int64_t before = ol_fn_os_time_ms();
    CHECK(before > 1600000000000LL);
    ol_fn_os_sleep_ms(0);
    ol_fn_os_sleep_ms(-5);
    ol_fn_os_sleep_ms(20);
    int64_t after = ol_fn_time_now_ms();
    CHECK(after >= before + 10);
    CHECK(ol_fn_time_now_sec() >= before / 1000);
}

/* Appends once threads run, to texts built before the first started and
   after, and two threads building on one start at once. */
static void test_appends_across_threads(void) {
    ol_string_t before = ol_str_concat(ol_str_concat(S("a"), S("b")), S("c"));
    ol_string_t sealed = ol_str_concat(ol_str_concat(S("a"), S("b")), S("c"));
    CHECK(ol_str_c(sealed) == sealed.data);
    int64_t t = ol_fn_thread_spawn_impl("square", 12, true);
    CHECK(t >= 1);
    CHECK(ol_threads_started);
    CHECK_INT(ol_fn_thread_join(t), 144);
    /* What was claimed before the thread started still counts. */
    CHECK(ol_str_concat(sealed, S("!")).data != sealed.data);
    CHECK_CSTR(ol_str_c(sealed), "abc");
    ol_string_t grown = ol_str_concat(before, S("y"));
    ol_string_t copied = ol_str_concat(before, S("z"));
    CHECK(grown.data == before.data && copied.data != before.data);
    CHECK_STR(grown, "abcy");
    CHECK_STR(copied, "abcz");
    CHECK_STR(before, "abc");
    CHECK(ol_str_c(before) != before.data);
    CHECK(ol_str_c(grown) == grown.data);
    ol_string_t after = ol_str_concat(ol_str_concat(S("a"), S("b")), S("c"));
    ol_string_t moves = after;
    for (int i = 0; i < 300; i++) moves = ol_str_concat(moves, S("x"));
    CHECK_INT(moves.len, 303);
    CHECK(moves.data[302] == 'x' && moves.data[303] == '\0');
    CHECK_STR(after, "abc");
    /* Two threads race to grow one start, round after round: one grows it
       in place, the other copies, and neither sees the other's bytes. */
    int64_t good = 0;
    for (int round = 0; round < 20; round++) {
        ol_var_race_start = ol_str_concat(ol_str_concat(S("a"), S("b")), S("c"));
        int64_t one = ol_fn_thread_spawn_impl("append_race", 0, true);
        int64_t two = ol_fn_thread_spawn_impl("append_race", 1, true);
        good += ol_fn_thread_join(one) + ol_fn_thread_join(two);
    }
    CHECK_INT(good, 40);
}

static void test_threads_and_channels(void) {
    int64_t t = ol_fn_thread_spawn_impl("square", 12, true);
    CHECK(t >= 1);
    CHECK_INT(ol_fn_thread_join(t), 144);
    CHECK_INT(ol_fn_thread_join(t), 0);
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl("minus_one", 0, false)), -1);
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl("yes", 0, false)), 1);
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl("touch", 77, true)), 0);
    CHECK_INT(ol_var_side_effect, 77);
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl("no_such_function", 1, true)), 0);
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl(NULL, 1, true)), 0);
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl(
                  "a_name_far_longer_than_sixty_three_bytes_that_only_ends_in_the_name_square", 3, true)),
              0);
    /* A name of any length is matched whole. */
    CHECK_INT(ol_fn_thread_join(ol_fn_thread_spawn_impl(
                  "a_function_named_with_far_more_than_sixty_three_bytes_finds_its_thread", 0, false)),
              63);
    CHECK_INT(ol_fn_thread_join(0), 0);
    CHECK_INT(ol_fn_thread_join(-1), 0);
    CHECK_INT(ol_fn_thread_join(999), 0);

    int64_t c = ol_fn_channel_new();
    CHECK(c >= 1);
    CHECK(ol_fn_channel_send_int(c, 5));
    CHECK(ol_fn_channel_send_string(c, S("hello")));
    CHECK(ol_fn_channel_send_bool(c, true));
    CHECK_INT(ol_fn_channel_recv_int(c), 5);
    CHECK_STR(ol_fn_channel_recv_string(c), "hello");
    CHECK(ol_fn_channel_recv_bool(c));
    /* The field is read whatever the message's kind; a slot holds nothing stale. */
    CHECK(ol_fn_channel_send_string(c, S("text")));
    CHECK_INT(ol_fn_channel_recv_int(c), 0);
    CHECK(ol_fn_channel_send_int(c, 9));
    CHECK_STR(ol_fn_channel_recv_string(c), "");
    char long_text[301];
    memset(long_text, 'z', 300);
    long_text[300] = '\0';
    CHECK(ol_fn_channel_send_string(c, S(long_text)));
    CHECK_STR(ol_fn_channel_recv_string(c), long_text);
    /* A text travels whole, a NUL byte among it. */
    CHECK(ol_fn_channel_send_string(c, ol_str_from_bytes("a\0b", 3)));
    ol_string_t with_nul = ol_fn_channel_recv_string(c);
    CHECK(with_nul.len == 3 && memcmp(with_nul.data, "a\0b", 3) == 0);
    ol_string_t no_data = ol_no_text;
    CHECK(ol_fn_channel_send_string(c, no_data));
    CHECK_STR(ol_fn_channel_recv_string(c), "");
    /* The queue grows: 300 messages wait for a receiver, and close keeps them. */
    for (int i = 1; i <= 300; i++) CHECK(ol_fn_channel_send_int(c, i));
    ol_fn_channel_close(c);
    CHECK(!ol_fn_channel_send_int(c, 1));
    int64_t sum = 0;
    for (int i = 0; i < 300; i++) sum += ol_fn_channel_recv_int(c);
    CHECK_INT(sum, 300 * 301 / 2);
    CHECK_INT(ol_fn_channel_recv_int(c), 0);
    CHECK_STR(ol_fn_channel_recv_string(c), "");
    CHECK(!ol_fn_channel_recv_bool(c));
    /* A queue that runs over several blocks while receivers take from it
       keeps its order, and again after it has drained. */
    int64_t order = ol_fn_channel_new();
    for (int round = 0; round < 2; round++) {
        int64_t next_in = 0, next_out = 0;
        bool in_order = true;
        for (int i = 0; i < 10; i++) CHECK(ol_fn_channel_send_int(order, next_in++));
        for (int i = 0; i < 7; i++) in_order = in_order && ol_fn_channel_recv_int(order) == next_out++;
        for (int i = 0; i < 2000; i++) CHECK(ol_fn_channel_send_int(order, next_in++));
        for (int i = 0; i < 1500; i++) in_order = in_order && ol_fn_channel_recv_int(order) == next_out++;
        for (int i = 0; i < 30; i++) CHECK(ol_fn_channel_send_int(order, next_in++));
        while (next_out < next_in) in_order = in_order && ol_fn_channel_recv_int(order) == next_out++;
        CHECK(in_order);
    }
    /* A closed channel gives its queue back once drained, and a new one
       starts with a small block. */
    ol_native_channel_t* record = ol_channel_lookup(order);
    ol_fn_channel_close(order);
    CHECK(record->first == NULL && record->last == NULL && record->spare == NULL);
    int64_t small = ol_fn_channel_new();
    CHECK(ol_fn_channel_send_int(small, 1));
    CHECK_INT(ol_channel_lookup(small)->first->cap, OL_CHAN_FIRST_BLOCK);
    ol_fn_channel_close(small);
    ol_native_channel_t* small_record = ol_channel_lookup(small);
    CHECK(small_record != NULL && small_record->first != NULL);
    CHECK_INT(ol_fn_channel_recv_int(small), 1);
    CHECK(small_record->first == NULL);
    /* Drained and closed, the id no longer holds its record, and answers as
       closed: a send false, a receive the kind's default. */
    CHECK(ol_chan_find(small) == NULL && small_record->id == 0);
    CHECK(ol_chan_find(order) == NULL);
    CHECK(!ol_fn_channel_send_int(small, 2));
    CHECK_INT(ol_fn_channel_recv_int(small), 0);
    CHECK_STR(ol_fn_channel_recv_string(small), "");
    CHECK(!ol_fn_channel_recv_bool(small));
    ol_fn_channel_close(small);
    CHECK(!ol_fn_channel_send_string(small, S("late")));
    CHECK(!ol_fn_channel_send_int(0, 1));
    CHECK(!ol_fn_channel_send_int(-3, 1));
    CHECK(!ol_fn_channel_send_int(300, 1));
    CHECK(!ol_fn_channel_send_int((int64_t)1 << 40, 1));
    CHECK(!ol_fn_channel_send_int(INT64_MAX, 1));
    CHECK_INT(ol_fn_channel_recv_int(300), 0);
    CHECK_INT(ol_fn_channel_recv_int(INT64_MAX), 0);
    ol_fn_channel_close(300);
    ol_fn_channel_close(INT64_MIN);

    /* A receive that waits for a thread's send. */
    int64_t d = ol_fn_channel_new();
    int64_t sender = ol_fn_thread_spawn_impl("touch", 5, true);
    ol_fn_thread_join(sender);
    CHECK(ol_fn_channel_send_int(d, 42));
    CHECK_INT(ol_fn_channel_recv_int(d), 42);

    /* Ids go on past 255, each one usable, none given twice. */
    int64_t last = 0, first = ol_fn_channel_new();
    bool answered = true;
    while ((last = ol_fn_channel_new()) < 300) answered = answered && ol_fn_channel_send_bool(last, true);
    CHECK(answered);
    CHECK_INT(last, 300);
    CHECK(ol_fn_channel_send_int(first, 7) && ol_fn_channel_send_int(256, 8) && ol_fn_channel_send_int(300, 9));
    CHECK_INT(ol_fn_channel_recv_int(first) + ol_fn_channel_recv_int(300), 16);
    CHECK(ol_fn_channel_recv_bool(299));
    CHECK_INT(ol_fn_channel_new(), 301);
    int64_t thread_id = 0;
    bool joined = true;
    while ((thread_id = ol_fn_thread_spawn_impl("square", 2, true)) < 300)
        joined = joined && ol_fn_thread_join(thread_id) == 4;
    CHECK(joined);
    CHECK_INT(thread_id, 300);
    CHECK_INT(ol_fn_thread_join(300), 4);
    CHECK_INT(ol_fn_thread_join(300), 0);
    CHECK_INT(ol_fn_thread_join((int64_t)1 << 40), 0);
    CHECK_INT(ol_fn_thread_join(INT64_MAX), 0);

    /* Threads that make channels and threads at once, across the points
       where the tables grow. */
    int64_t makers[4];
    for (int i = 0; i < 4; i++) makers[i] = ol_fn_thread_spawn_impl("creates", 400, true);
    for (int i = 0; i < 4; i++) CHECK_INT(ol_fn_thread_join(makers[i]), 500);

    /* Channels closed and drained leave the table: made and closed one after
       another, they leave it as it was, and the table shrinks back to the
       channels alive. A channel made later takes the last record let go,
       under an id of its own; the old id answers as closed. */
    size_t alive = ol_channels.count;
    int64_t at = ol_fn_channel_new();
    CHECK(ol_fn_channel_send_string(at, S("waiting")));
    ol_fn_channel_close(at);
    int64_t many[3000];
    for (int i = 0; i < 3000; i++) many[i] = ol_fn_channel_new();
    CHECK_INT(ol_channels.count, alive + 3001);
    /* Every third let go (the table's runs shift back over each hole),
       the others still answer. */
    for (int i = 0; i < 3000; i += 3) ol_fn_channel_close(many[i]);
    bool kept = true;
    for (int i = 0; i < 3000; i++) {
        bool open = ol_fn_channel_send_int(many[i], i);
        kept = kept && open == (i % 3 != 0) && (!open || ol_fn_channel_recv_int(many[i]) == i);
    }
    CHECK(kept);
    for (int i = 0; i < 3000; i++) ol_fn_channel_close(many[i]);
    size_t kept_records = ol_channels.free_count;
    CHECK(kept_records >= 3000);
    for (int i = 0; i < 100000; i++) ol_fn_channel_close(ol_fn_channel_new());
    CHECK_INT(ol_channels.count, alive + 1);
    CHECK(ol_channels.cap <= 64 || ol_channels.cap <= 8 * ol_channels.count);
    CHECK_INT(ol_channels.free_count, kept_records);
    /* Channels alive take every record kept meanwhile. */
    int64_t* open_ones = (int64_t*)malloc((kept_records + 1) * sizeof(int64_t));
    for (size_t i = 0; i < kept_records; i++) open_ones[i] = ol_fn_channel_new();
    CHECK(ol_channels.free_records == NULL && ol_channels.free_count == 0);
    ol_native_channel_t* waiting = ol_channel_lookup(at);
    CHECK_STR(ol_fn_channel_recv_string(at), "waiting");
    CHECK(ol_chan_find(at) == NULL && waiting->id == 0);
    CHECK(!ol_fn_channel_send_int(at, 1));
    CHECK_STR(ol_fn_channel_recv_string(at), "");
    ol_fn_channel_close(at);
    int64_t next = ol_fn_channel_new();
    CHECK(next > at && ol_channel_lookup(next) == waiting && waiting->id == next);
    CHECK(!ol_fn_channel_send_int(at, 1));
    for (size_t i = 0; i < kept_records; i++) ol_fn_channel_close(open_ones[i]);
    free(open_ones);
    CHECK(ol_fn_channel_send_int(next, 5));
    CHECK_INT(ol_fn_channel_recv_int(next), 5);
}

/* The emulated spaces: stored values come back little-endian, a byte never
   written reads 0, addresses wrap at 2^64 and ports at 2^16, and neither the
   process's memory nor the machine's ports are touched. */
static void test_hardware(void) {
    CHECK_INT(ol_fn_mem_read_u64(4096), 0);
    CHECK_INT(ol_fn_inl(0x60), 0);
    ol_fn_mem_write_u32(4096, 305419896);
    CHECK_INT(ol_fn_mem_read_u32(4096), 305419896);
    CHECK_INT(ol_fn_mem_read_u8(4096), 120);
    CHECK_INT(ol_fn_mem_read_u64(4096), 305419896);
    int64_t at = (int64_t)0xFFFF800000001000ULL;
    ol_fn_mem_write_u64(at, (int64_t)0x8877665544332211ULL);
    CHECK_INT(ol_fn_mem_read_u8(at), 0x11);
    CHECK_INT(ol_fn_mem_read_u16(at), 0x2211);
    CHECK_INT(ol_fn_mem_read_u32(at), 0x44332211);
    CHECK_INT(ol_fn_mem_read_u64(at), (int64_t)0x8877665544332211ULL);
    CHECK_INT(ol_fn_mem_read_u8(at + 7), 0x88);
    ol_fn_mem_write_u8(at + 8, 0x1FF);
    ol_fn_mem_write_u16(at + 10, -1);
    ol_fn_mem_write_u32(at + 12, 0x123456789LL);
    CHECK_INT(ol_fn_mem_read_u64(at + 8), (int64_t)0x23456789FFFF00FFULL);
    CHECK_INT(ol_fn_mem_read_u32(at + 12), 0x23456789);
    CHECK_INT(ol_fn_mem_read_u16(at + 10), 0xFFFF);
    /* Across a page boundary, and across the top of the space to address 0. */
    ol_fn_mem_write_u64(3 * 4096 - 3, 0x0807060504030201LL);
    CHECK_INT(ol_fn_mem_read_u64(3 * 4096 - 3), 0x0807060504030201LL);
    CHECK_INT(ol_fn_mem_read_u8(3 * 4096), 4);
    CHECK_INT(ol_fn_mem_read_u16(3 * 4096 - 1), 0x0403);
    ol_fn_mem_write_u16(-1, 513);
    CHECK_INT(ol_fn_mem_read_u8(-1), 1);
    CHECK_INT(ol_fn_mem_read_u8(0), 2);
    CHECK_INT(ol_fn_mem_read_u16(-1), 513);
    CHECK_INT(ol_fn_mem_read_u64(INT64_MIN), 0);
    /* Pages far apart: the table grows and keeps every one. */
    int64_t sum = 0;
    for (int64_t i = 0; i < 300; i++) ol_fn_mem_write_u16(i * 1000003, i);
    for (int64_t i = 0; i < 300; i++) sum += ol_fn_mem_read_u16(i * 1000003);
    CHECK_INT(sum, 44850);
    /* Ports: the status port reads 0x20 whatever was written. */
    ol_fn_outb(0x3FD, 0);
    CHECK_INT(ol_fn_inb(0x3FD), 0x20);
    CHECK_INT(ol_fn_inl(0x3FD), 0x20);
    ol_fn_outl(100, -1);
    CHECK_INT(ol_fn_inl(100), 0xFFFFFFFFLL);
    CHECK_INT(ol_fn_inw(101), 0xFFFF);
    ol_fn_outw(65535, 513);
    CHECK_INT(ol_fn_inb(65535), 1);
    CHECK_INT(ol_fn_inb(0), 2);
    CHECK_INT(ol_fn_inb(65536), 2);
    /* The character ports print (hosted_harness.expected): the low byte, from
       0x80 up as UTF-8, and the byte stays readable. */
    ol_fn_outb(0x3F8, 'O');
    ol_fn_outw(0xE9, 0x41E9);
    ol_fn_outb(0x3F8, '\n');
    CHECK_INT(ol_fn_inb(0x3F8), '\n');
    CHECK_INT(ol_fn_inw(0xE9), 0x41E9);
    ol_fn_cpu_halt();
    ol_fn_cpu_cli();
    ol_fn_cpu_sti();
    ol_fn_cpu_pause();
}

static void test_network(int tcp_echo, int udp_echo, int http_port, int recorder_port, int free_port) {
    CHECK_INT(ol_fn_net_tcp_connect(S("127.0.0.1"), free_port), -1);
    /* A host name holding a NUL names no host, though the name up to the
       NUL would answer. */
    CHECK_INT(ol_fn_net_tcp_connect(ol_str_from_bytes("127.0.0.1\0x", 11), tcp_echo), -1);
    CHECK_INT(ol_fn_net_tcp_connect(S("no-such-host.invalid"), 80), -1);
    int64_t fd = ol_fn_net_tcp_connect(S("127.0.0.1"), tcp_echo);
    CHECK(fd >= 0);
    CHECK(stays_in_program(fd));
    CHECK_INT(ol_fn_net_send(fd, S("ping")), 4);
    CHECK_STR(ol_fn_net_recv(fd, 100), "ping");
    CHECK_INT(ol_fn_net_send(fd, S("abcdef")), 6);
    ol_fn_os_sleep_ms(100);
    /* A maximum is taken as 1 to 65,536 bytes. */
    CHECK_STR(ol_fn_net_recv(fd, 3), "abc");
    CHECK_STR(ol_fn_net_recv(fd, 0), "d");
    CHECK_STR(ol_fn_net_recv(fd, -5), "e");
    CHECK_STR(ol_fn_net_recv(fd, 3), "f");
    /* A character cut by the maximum reads as U+FFFD, byte by byte. */
    CHECK_INT(ol_fn_net_send(fd, S("\xc3\xa9")), 2);
    CHECK_STR(ol_fn_net_recv(fd, 1), "\xef\xbf\xbd");
    CHECK_STR(ol_fn_net_recv(fd, 1), "\xef\xbf\xbd");
    CHECK_INT(ol_fn_net_send(fd, S("")), 0);
    /* A TCP stream is no UDP socket. */
    CHECK_INT(ol_fn_net_udp_send_to(fd, S("127.0.0.1"), udp_echo, S("x")), -1);
    CHECK_INT(ol_fn_net_udp_recv_from(fd, 10)._f2, -1);
    ol_fn_net_close(fd);
    /* Ports outside 0-65535, and hosts that name nothing. */
    CHECK_INT(ol_fn_net_tcp_listen(65536 + free_port), -1);
    CHECK_INT(ol_fn_net_tcp_listen(-1), -1);
    CHECK_INT(ol_fn_net_udp_bind(65536), -1);
    CHECK_INT(ol_fn_net_tcp_connect(S("127.0.0.1"), 65536 + tcp_echo), -1);
    CHECK_INT(ol_fn_net_tcp_connect(S("127.0.0.1"), -1), -1);
    CHECK_INT(ol_fn_net_tcp_connect(S(""), tcp_echo), -1);
    CHECK_INT(ol_fn_net_tcp_connect(ol_str_from_bytes("127.0.0.1\0x", 11), tcp_echo), -1);
    fd = ol_fn_net_tcp_connect(S("[127.0.0.1]"), tcp_echo);
    CHECK(fd >= 0);
    ol_fn_net_close(fd);
#ifndef _WIN32
    /* What is no socket is never closed (standard output, say). */
    int ends[2];
    CHECK(pipe(ends) == 0);
    ol_fn_net_close(ends[1]);
    CHECK(write(ends[1], "x", 1) == 1);
    close(ends[0]);
    close(ends[1]);
#endif
    CHECK_INT(ol_fn_net_send(-1, S("x")), -1);
    CHECK_STR(ol_fn_net_recv(-1, 10), "");
    ol_fn_net_close(-1);
    CHECK_INT(ol_fn_net_tcp_accept(-1), -1);

    /* Listen, connect to ourselves, accept. */
    int64_t server = ol_fn_net_tcp_listen(free_port);
    CHECK(server >= 0);
    int64_t client = ol_fn_net_tcp_connect(S("127.0.0.1"), free_port);
    CHECK(client >= 0);
    int64_t accepted = ol_fn_net_tcp_accept(server);
    CHECK(accepted >= 0);
    CHECK(stays_in_program(server));
    CHECK(stays_in_program(accepted));
    CHECK_INT(ol_fn_net_send(client, S("to server")), 9);
    CHECK_STR(ol_fn_net_recv(accepted, 1000), "to server");
    CHECK_INT(ol_fn_net_send(accepted, S("to client")), 9);
    CHECK_STR(ol_fn_net_recv(client, 70000), "to client");
    ol_fn_net_close(client);
    CHECK_STR(ol_fn_net_recv(accepted, 10), "");
    ol_fn_net_close(accepted);
    ol_fn_net_close(server);

    int64_t udp = ol_fn_net_udp_bind(0);
    CHECK(udp >= 0);
    CHECK(stays_in_program(udp));
    CHECK_INT(ol_fn_net_udp_send_to(udp, S("127.0.0.1"), udp_echo, S("datagram")), 8);
    ol_tuple_str_str_int_t got = ol_fn_net_udp_recv_from(udp, 100);
    CHECK_STR(got._f0, "datagram");
    CHECK_STR(got._f1, "127.0.0.1");
    CHECK_INT(got._f2, udp_echo);
    CHECK_INT(ol_fn_net_udp_send_to(-1, S("127.0.0.1"), udp_echo, S("x")), -1);
    CHECK_INT(ol_fn_net_udp_send_to(udp, S("no-such-host.invalid"), udp_echo, S("x")), -1);
    got = ol_fn_net_udp_recv_from(-1, 10);
    CHECK_STR(got._f0, "");
    CHECK_STR(got._f1, "");
    CHECK_INT(got._f2, -1);
    CHECK_INT(ol_fn_net_udp_send_to(udp, S("127.0.0.1"), udp_echo, S("datagram")), 8);
    got = ol_fn_net_udp_recv_from(udp, 0);
    CHECK_INT(got._f2, udp_echo);
    CHECK_INT(ol_fn_net_udp_send_to(udp, S("127.0.0.1"), 65536 + udp_echo, S("x")), -1);
    CHECK_INT(ol_fn_net_udp_send_to(udp, S("127.0.0.1"), -1, S("x")), -1);
    CHECK_STR(ol_fn_net_recv(udp, 10), "");
    ol_fn_net_close(udp);

    char url[256];
    snprintf(url, sizeof url, "http://127.0.0.1:%d/hello.txt", http_port);
    CHECK_STR(ol_fn_net_http_get(S(url)), "hello from the file server\n");
    snprintf(url, sizeof url, "127.0.0.1:%d/big.txt", http_port);
    ol_string_t big = ol_fn_net_http_get(S(url));
    CHECK_INT(big.len, 50000);
    snprintf(url, sizeof url, "http://localhost:%d/x?q=1", recorder_port);
    CHECK_STR(ol_fn_net_http_get(S(url)),
              "GET /x?q=1 HTTP/1.1\r\nHost: localhost\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n");
    snprintf(url, sizeof url, "http://localhost:%d", recorder_port);
    CHECK_STR(ol_fn_net_http_get(S(url)),
              "GET / HTTP/1.1\r\nHost: localhost\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n");
    snprintf(url, sizeof url, "http://127.0.0.1:%d/a\r\nX-Injected: 1", recorder_port);
    CHECK_STR(ol_fn_net_http_get(S(url)), "");
    snprintf(url, sizeof url, "http://127.0.0.1:%d/", free_port);
    CHECK_STR(ol_fn_net_http_get(S(url)), "");
    /* Every byte of the body, a NUL among them. */
    snprintf(url, sizeof url, "http://127.0.0.1:%d/nul.bin", http_port);
    ol_string_t nul = ol_fn_net_http_get(S(url));
    CHECK_INT(nul.len, 8);
    CHECK(nul.len == 8 && memcmp(nul.data, "abc\0def\n", 8) == 0);
    /* A body that is not UTF-8: each such byte reads as U+FFFD. */
    snprintf(url, sizeof url, "http://127.0.0.1:%d/latin1.txt", http_port);
    CHECK_STR(ol_fn_net_http_get(S(url)), "M\xEF\xBF\xBDller \xE2\x82\xAC\n");
    /* A path of any length goes out whole. */
    char long_url[5200], long_request[5400];
    snprintf(long_url, sizeof long_url, "http://localhost:%d/", recorder_port);
    size_t at = strlen(long_url);
    memset(long_url + at, 'p', 5000);
    long_url[at + 5000] = '\0';
    snprintf(long_request, sizeof long_request,
             "GET /%s HTTP/1.1\r\nHost: localhost\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n",
             long_url + at);
    CHECK_STR(ol_fn_net_http_get(S(long_url)), long_request);
    /* A POST sends its body with its type and length. */
    snprintf(url, sizeof url, "127.0.0.1:%d/p?q=1", recorder_port);
    CHECK(ol_fn_str_starts_with(ol_fn_net_http_post(S(url), S("a=\xc3\xa9"), S("text/plain")),
                                S("POST /p?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Orlith/0.1\r\nContent-Type: "
                                  "text/plain\r\nContent-Length: 4\r\nConnection: close\r\n\r\n")));
    CHECK_STR(ol_fn_net_http_post(S(url), S("x"), S("text/plain\r\nX-Injected: 1")), "");
    snprintf(url, sizeof url, "http://127.0.0.1:%d/", free_port);
    CHECK_STR(ol_fn_net_http_post(S(url), S("x"), S("text/plain")), "");
    /* A host no name can have (over 255 bytes) is not found. */
    memset(long_url, 'h', 300);
    strcpy(long_url + 300, "/x");
    CHECK_STR(ol_fn_net_http_get(S(long_url)), "");
}

#ifndef _WIN32
/* Blocking calls cut short by signals, as the collector sends them to stop
   the program's threads while it marks (with SA_RESTART, as it installs its
   handlers): each call runs on a thread that main keeps signalling. */
typedef struct {
    int mode;
    int64_t handle;
    int64_t result;
    volatile int done;
} harness_blocking_t;

enum { HARNESS_CONNECT, HARNESS_RECV, HARNESS_SLEEP };

static void harness_ignore_signal(int sig) { (void)sig; }

static void* harness_blocking_call(void* arg) {
    harness_blocking_t* call = (harness_blocking_t*)arg;
    if (call->mode == HARNESS_CONNECT) {
        call->result = ol_fn_net_tcp_connect(S("127.0.0.1"), call->handle);
    } else if (call->mode == HARNESS_RECV) {
        call->result = ol_fn_net_recv(call->handle, 100).len;
    } else {
        int64_t start = ol_monotonic_ms();
        ol_fn_os_sleep_ms(call->handle);
        call->result = ol_monotonic_ms() - start;
    }
    __atomic_store_n(&call->done, 1, __ATOMIC_RELEASE);
    return NULL;
}

/* Starts the call and signals its thread every 2 ms for `ms` (or until it
   ends), then runs `then` (may be NULL) and signals on until it ends. */
static int64_t harness_signalled(int mode, int64_t handle, int64_t ms, void (*then)(int), int then_arg) {
    harness_blocking_t call = {mode, handle, -2, 0};
    pthread_t thread;
    if (pthread_create(&thread, NULL, harness_blocking_call, &call) != 0) return -3;
    int64_t until = ol_monotonic_ms() + ms;
    bool after = false;
    while (!__atomic_load_n(&call.done, __ATOMIC_ACQUIRE)) {
        if (!after && ol_monotonic_ms() >= until) {
            if (then != NULL) then(then_arg);
            after = true;
        }
        pthread_kill(thread, SIGUSR1);
        usleep(2000);
    }
    pthread_join(thread, NULL);
    return call.result;
}

static void harness_accept_one(int listener) { close(accept(listener, NULL, NULL)); }

static void harness_send_x(int fd) { CHECK(send(fd, "x", 1, 0) == 1); }

static void test_interrupted_calls(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = harness_ignore_signal;
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, NULL);

    /* A listener whose queue is full drops a connection's first SYN; the
       connect waits for the retry, a second later, while signals arrive.
       Half a second in, the queue gets room. */
    struct sockaddr_in addr;
    socklen_t addr_len = sizeof addr;
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    CHECK(bind(listener, (struct sockaddr*)&addr, sizeof addr) == 0 && listen(listener, 0) == 0);
    CHECK(getsockname(listener, (struct sockaddr*)&addr, &addr_len) == 0);
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    CHECK(connect(filler, (struct sockaddr*)&addr, addr_len) == 0);
    int64_t connected = harness_signalled(HARNESS_CONNECT, ntohs(addr.sin_port), 500, harness_accept_one, listener);
    CHECK(connected >= 0);
    CHECK_INT(ol_fn_net_send(connected + ((int64_t)1 << 32), S("x")), -1);

    /* A receive (on a socket with a time-out) and a sleep go on as well. */
    if (connected >= 0) {
        int64_t accepted = ol_fn_net_tcp_accept(listener);
        CHECK(accepted >= 0);
        CHECK_INT(harness_signalled(HARNESS_RECV, accepted, 300, harness_send_x, (int)connected), 1);
        ol_fn_net_close(accepted);
        ol_fn_net_close(connected);
    }
    CHECK(harness_signalled(HARNESS_SLEEP, 300, 0, NULL, 0) >= 300);
    close(filler);
    close(listener);
    signal(SIGUSR1, SIG_DFL);
}
#endif

/* Output the driver compares with its expected text. */
static void print_cases(void) {
    ol_print_array(ol_fn_range(10, 0, -3));
    ol_print_newline();
    ol_print_array(ol_array_create(0, NULL));
    ol_print_space();
    ol_print_string_array(ol_fn_str_split(S("a,b,"), S(",")));
    ol_print_space();
    ol_array_t holes = ol_array_create(2, (int64_t[]){0, ol_str_box(S("x"))});
    ol_print_string_array(holes);
    ol_print_space();
    ol_print_bool_array(ol_array_create(2, (int64_t[]){1, 0}));
    ol_print_newline();
    ol_print_map(ol_map_create(2, (ol_map_entry_t[]){{1, -2}, {3, 4}}));
    ol_print_map(ol_map_create(0, NULL));
    ol_print_space();
    ol_print_bool_map(ol_map_create(2, (ol_map_entry_t[]){{1, 0}, {0, 1}}), true, true);
    ol_print_bool_map(ol_map_create(1, (ol_map_entry_t[]){{7, 1}}), false, true);
    ol_print_space();
    {
        /* Holes left by removals are not shown. */
        ol_map_t holed = ol_map_create(0, NULL);
        for (int64_t k = 1; k <= 12; k++) ol_map_set(&holed, k, k % 2);
        for (int64_t k = 1; k <= 12; k += 4) ol_fn_map_remove(&holed, k);
        ol_print_map(holed);
        ol_print_bool_map(holed, false, true);
    }
    ol_print_newline();
    const double floats[] = {2.0,  2.5, -3.0, 0.1, 1e20, 1234567.0, 1234567.5, 1e-7, 9.2233720368547758e18,
                             NAN, -NAN, INFINITY, -INFINITY};
    for (size_t i = 0; i < sizeof floats / sizeof floats[0]; i++) {
        ol_print_float(floats[i]);
        ol_print_space();
    }
    ol_print_newline();
    ol_print_int(INT64_MIN);
    ol_print_space();
    ol_print_bool(true);
    ol_print_bool(false);
    ol_print_space();
    ol_print_str(S("text"));
    ol_print_newline();
    /* Strings print byte by byte, a NUL among them, alone and in a list. */
    ol_string_t nul = ol_str_from_bytes("x\0y", 3);
    ol_print_str(nul);
    ol_print_space();
    ol_print_string_array(ol_array_create(2, (int64_t[]){ol_str_box(nul), ol_str_box(S("z"))}));
    ol_print_newline();
}

/* Reads what the driver feeds on standard input. */
static void input_cases(void) {
    CHECK_STR(ol_input_prompt(S("name? ")), "hello");
    CHECK_INT(ol_fn_io_read_int(), 42);
    CHECK_INT(ol_fn_io_read_int(), -17);
    CHECK_INT(ol_fn_io_read_int(), INT64_MAX);
    CHECK_INT(ol_fn_io_read_int(), 0);
    /* A line of any length arrives whole. */
    CHECK_INT(ol_fn_io_read_line().len, 2000);
    /* Bytes that are not UTF-8 read as U+FFFD. */
    CHECK_STR(ol_fn_io_read_line(), "M\xEF\xBF\xBDller \xEF\xBF\xBD");
    /* One character a call: a character of several bytes whole, a byte
       that is not part of valid UTF-8 as U+FFFD, a character cut short by
       "A" as one U+FFFD for each of its bytes, then the "A". */
    CHECK_STR(ol_fn_io_read_char(), "Z");
    CHECK_STR(ol_fn_io_read_char(), "\xC3\xA9");
    CHECK_STR(ol_fn_io_read_char(), "\xEF\xBF\xBD");
    CHECK_STR(ol_fn_io_read_char(), "\xEF\xBF\xBD\xEF\xBF\xBD");
    CHECK_STR(ol_fn_io_read_char(), "A");
    CHECK_STR(ol_fn_io_read_char(), "\n");
    CHECK_STR(ol_input_prompt(S("")), "last");
    CHECK_STR(ol_fn_io_read_line(), "");
    /* The end of input: the one-character text U+0000. */
    ol_string_t end = ol_fn_io_read_char();
    CHECK(end.len == 1 && end.data[0] == '\0');
    CHECK_INT(ol_fn_io_read_int(), 0);
}

#ifndef _WIN32
/* The process's mapped size now, in bytes. */
static rlim_t mapped_now(void) {
    unsigned long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm == NULL || fscanf(statm, "%lu", &pages) != 1) return 0;
    fclose(statm);
    return pages * (rlim_t)sysconf(_SC_PAGESIZE);
}

static bool limit_address_space(rlim_t bytes) {
    struct rlimit limit = {bytes, RLIM_INFINITY};
    return bytes > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
    if (argc == 2 && strcmp(argv[1], "tiny_heap") == 0) {
        /* Too little address space for the collector's first heap: the start
           says nothing, and a request refused later ends the program with
           "Out of memory" alone. */
        if (!limit_address_space(mapped_now() + ((rlim_t)3 << 20))) return 2;
        ol_runtime_start();
        ol_print_str(S("started"));
        ol_print_newline();
        ol_string_t s = S("0123456789abcdef");
        for (;;) s = ol_str_concat(s, s);
        return 0;
    }
#endif
    ol_runtime_start();
#ifdef _WIN32
    WSADATA wsa_data;
    WSAStartup(MAKEWORD(2, 2), &wsa_data);
#endif
    ol_saved_argc = argc;
    ol_saved_argv = argv;
    if (argc == 2 && strcmp(argv[1], "uncaught") == 0) {
        ol_print_str(S("before"));
        ol_fn_panic(S("nobody catches this"));
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "uncaught_whole") == 0) {
        char big[2001];
        memset(big, 'u', 2000);
        big[2000] = '\0';
        ol_throw(ol_str_concat(S(big), ol_str_from_bytes("\0!", 2)));
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "thread_failure") == 0) {
        /* The failing thread is reported and joins as -1; the program goes on. */
        ol_print_int(ol_fn_thread_join(ol_fn_thread_spawn_impl("explode", 1, true)));
        ol_print_space();
        ol_print_int(ol_fn_thread_join(ol_fn_thread_spawn_impl("explode", 0, true)));
        ol_print_newline();
        return 0;
    }
#ifndef _WIN32
    if (argc == 2 && strcmp(argv[1], "thread_refused") == 0) {
        /* Less address space is left than a thread's stack takes: the spawn
           is reported as a failed thread is, and its id joins as -1, once. */
        pthread_attr_t attr;
        size_t stack = 0;
        pthread_attr_init(&attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        if (!limit_address_space(mapped_now() + stack / 2)) return 2;
        int64_t t = ol_fn_thread_spawn_impl("square", 3, true);
        ol_print_int(t > 0);
        ol_print_space();
        ol_print_int(ol_fn_thread_join(t));
        ol_print_space();
        ol_print_int(ol_fn_thread_join(t));
        ol_print_newline();
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "thread_oom") == 0) {
        /* A thread the system refuses memory fails alone: it is reported,
           joins as -1, and the program and its next thread go on. */
        int64_t hog = ol_fn_thread_spawn_impl("hog", 0, true);
        if (!limit_address_space(mapped_now() + ((rlim_t)96 << 20))) return 2;
        ol_print_int(ol_fn_thread_join(hog));
        ol_print_space();
        ol_print_int(ol_fn_thread_join(ol_fn_thread_spawn_impl("square", 3, true)));
        ol_print_space();
        ol_print_int((int64_t)ol_str_concat(S("still "), S("going")).len);
        ol_print_newline();
        return 0;
    }
#endif
    if (argc == 2 && strcmp(argv[1], "oom") == 0) {
        /* Memory refused inside a try is thrown to it as "Out of memory";
           refused with no try open, it ends the program. */
        ol_try_frame_t frame;
        frame.prev = ol_current_try;
        ol_current_try = &frame;
        if (setjmp(frame.env) == 0) {
            ol_alloc_bytes(SIZE_MAX / 2);
            ol_current_try = frame.prev;
        } else {
            ol_current_try = frame.prev;
            ol_print_str(frame.err);
            ol_print_newline();
        }
        ol_alloc_bytes(SIZE_MAX / 2);
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "args") == 0) {
        /* The arguments as the command line holds them. */
        ol_array_t args = ol_fn_os_get_args();
        if (args.len == 4) {
            ol_print_str(slot_str(args, 2));
            ol_print_str(S("|"));
            ol_print_str(slot_str(args, 3));
            ol_print_newline();
        }
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "exit") == 0) {
        ol_print_str(S("flushed"));
        ol_fn_os_exit(7);
        return 0;
    }
    if (argc != 7) {
        fprintf(stderr, "usage: hosted_harness <dir> <tcp echo> <udp echo> <http> <recorder> <free port>\n");
        return 2;
    }
    print_cases();
    input_cases();
    test_strings();
    test_appends();
    test_helpers();
    test_collections();
    test_numbers();
    test_json();
    test_json_kept();
    test_url_and_http_bodies();
    test_assertions();
    test_call_depth();
    test_os_and_files(argv[1]);
    test_unsized_files(argv[1]);
    test_appends_across_threads();
    test_threads_and_channels();
    test_hardware();
    test_network(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
#ifndef _WIN32
    test_interrupted_calls();
#endif
    fflush(stdout);
    return harness_report("hosted runtime");
}
