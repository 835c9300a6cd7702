
/* --- Serial COM1 Output for Freestanding show/print --- */
#define OL_COM1_DATA 0x3F8
#define OL_COM1_STATUS 0x3FD

static inline void ol_uart_putc(char c) {
    while ((ol_fn_inb(OL_COM1_STATUS) & 0x20) == 0) {
    }
    ol_fn_outb(OL_COM1_DATA, (int64_t)(uint8_t)c);
}

static inline void ol_uart_puts(const char* s) {
    while (*s != '\0') ol_uart_putc(*s++);
}

static inline void ol_print_str(ol_string_t s) {
    for (size_t i = 0; i < s.len; i++) ol_uart_putc(s.data[i]);
}

static inline void ol_print_space(void) { ol_uart_putc(' '); }

static inline void ol_print_newline(void) {
    ol_uart_putc('\r');
    ol_uart_putc('\n');
}

static inline void ol_print_bool(bool v) { ol_uart_puts(v ? "true" : "false"); }

static inline void ol_print_int(int64_t v) {
    char text[21];
    ol_format_int(v, text);
    ol_uart_puts(text);
}

/* Lists as the other engines print them: "[1, 2]", "[a, b]", "[true, false]". */
static inline void ol_print_list(ol_array_t a, int kind) {
    ol_uart_putc('[');
    for (size_t i = 0; i < a.len; i++) {
        if (i > 0) ol_uart_puts(", ");
        if (kind == 's') {
            ol_print_str(ol_str_unbox(a.data[i]));
        } else if (kind == 'b') {
            ol_print_bool(a.data[i] != 0);
        } else {
            ol_print_int(a.data[i]);
        }
    }
    ol_uart_putc(']');
}

static inline void ol_print_array(ol_array_t a) { ol_print_list(a, 'i'); }
static inline void ol_print_string_array(ol_array_t a) { ol_print_list(a, 's'); }
static inline void ol_print_bool_array(ol_array_t a) { ol_print_list(a, 'b'); }

/* --- Serial COM1 Input for Freestanding enter/input --- */
/* What is read is echoed, and its text is put in the pool, where it stays as
   it was read. Bytes that are not UTF-8 read as U+FFFD, as on the other
   engines. */
static inline char ol_uart_getc(void) {
    while ((ol_fn_inb(OL_COM1_STATUS) & 0x01) == 0) {
    }
    return (char)ol_fn_inb(OL_COM1_DATA);
}

/* The byte that cut a character short, given back to be read next (-1: none). */
static int ol_uart_pending = -1;

static inline char ol_uart_next(void) {
    char c;
    if (ol_uart_pending < 0) return ol_uart_getc();
    c = (char)ol_uart_pending;
    ol_uart_pending = -1;
    return c;
}

/* Text that came from outside as a program's text: every byte that starts no
   well-formed UTF-8 sequence becomes U+FFFD, the rest stays as it is. */
static inline ol_string_t ol_str_from_outside(ol_string_t s) {
    const unsigned char* p = (const unsigned char*)s.data;
    ol_text_t t = {NULL, 0};
    size_t pos = 0, kept = 0;
    while (pos < s.len) {
        size_t next = ol_str_next_char(s, pos);
        if (next - pos == 1 && p[pos] >= 0x80) {
            if (t.data == NULL) t = ol_text_begin();
            ol_text_put(&t, s.data + kept, pos - kept);
            ol_text_put(&t, "\xEF\xBF\xBD", 3);
            kept = next;
        }
        pos = next;
    }
    if (t.data == NULL) return s;
    ol_text_put(&t, s.data + kept, s.len - kept);
    return ol_text_done(&t);
}

/* A line of any length: a carriage return or line feed ends it (and is
   echoed as both); backspace or delete takes back the last byte. */
static inline ol_string_t ol_input_no_prompt(void) {
    ol_text_t line = ol_text_begin();
    for (;;) {
        char c = ol_uart_next();
        if (c == '\r' || c == '\n') {
            ol_print_newline();
            break;
        }
        if (c == 0x08 || c == 0x7F) {
            if (line.len > 0) {
                if (line.data + line.len == ol_heap_top()) ol_heap_used--;
                line.len--;
                ol_uart_putc(0x08);
                ol_uart_putc(' ');
                ol_uart_putc(0x08);
            }
            continue;
        }
        ol_uart_putc(c);
        ol_text_putc(&line, c);
    }
    return ol_str_from_outside(ol_text_done(&line));
}

static inline ol_string_t ol_input_prompt(ol_string_t prompt) {
    ol_print_str(prompt);
    return ol_input_no_prompt();
}

static inline ol_string_t ol_fn_io_read_line(void) { return ol_input_no_prompt(); }

/* One character: the bytes of one well-formed UTF-8 sequence, or U+FFFD for
   each byte that is not part of one (a sequence cut short gives one U+FFFD
   for each of its bytes; the byte that cut it is read next). */
static inline ol_string_t ol_fn_io_read_char(void) {
    char bytes[4];
    size_t n = 1, len;
    unsigned char c = (unsigned char)ol_uart_next();
    ol_uart_putc((char)c);
    bytes[0] = (char)c;
    len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    while (n < len) {
        unsigned char next = (unsigned char)ol_uart_next();
        if ((next & 0xC0) != 0x80) {
            ol_uart_pending = next;
            break;
        }
        ol_uart_putc((char)next);
        bytes[n++] = (char)next;
    }
    return ol_str_from_outside(ol_str_copy(bytes, n));
}

/* As the other engines read a number: the line without White_Space at both
   ends, an optional sign and then only digits, within the Int range; 0 when
   it is anything else. */
static inline int64_t ol_parse_int(ol_string_t line) {
    size_t begin = line.len, end = 0, at = 0;
    for (size_t pos = 0, next; pos < line.len; pos = next) {
        if (ol_unicode_white_space(ol_str_char_at(line, pos, &next))) continue;
        if (begin == line.len) begin = pos;
        end = next;
    }
    if (begin >= end) return 0;
    const char* p = line.data + begin;
    size_t n = end - begin;
    bool negative = p[0] == '-';
    if (p[0] == '-' || p[0] == '+') at = 1;
    if (at == n) return 0;
    uint64_t magnitude = 0;
    const uint64_t limit = (uint64_t)1 << 63; /* the magnitude of the smallest Int */
    for (; at < n; at++) {
        if (p[at] < '0' || p[at] > '9' || magnitude > limit / 10) return 0;
        magnitude = magnitude * 10u + (uint64_t)(p[at] - '0');
    }
    if (magnitude > limit || (!negative && magnitude == limit)) return 0;
    return (int64_t)(negative ? 0u - magnitude : magnitude);
}

static inline int64_t ol_fn_io_read_int(void) { return ol_parse_int(ol_input_no_prompt()); }

/* A kernel has no file system: every file operation fails as it does on
   the other engines for a file that is not there. */
static inline ol_string_t ol_fn_fs_read_to_string(ol_string_t path) {
    (void)path;
    return ol_str_from_literal("");
}
static inline bool ol_fn_fs_write_to_string(ol_string_t path, ol_string_t content) {
    (void)path;
    (void)content;
    return false;
}
static inline bool ol_fn_fs_append_to_string(ol_string_t path, ol_string_t content) {
    (void)path;
    (void)content;
    return false;
}
static inline bool ol_fn_fs_file_exists(ol_string_t path) {
    (void)path;
    return false;
}
static inline bool ol_fn_fs_remove_file(ol_string_t path) {
    (void)path;
    return false;
}
static inline bool ol_fn_fs_create_dir(ol_string_t path) {
    (void)path;
    return false;
}
static inline bool ol_fn_fs_copy_file(ol_string_t src, ol_string_t dst) {
    (void)src;
    (void)dst;
    return false;
}
static inline bool ol_fn_fs_move_file(ol_string_t src, ol_string_t dst) {
    (void)src;
    (void)dst;
    return false;
}
static inline bool ol_fn_fs_is_dir(ol_string_t path) {
    (void)path;
    return false;
}
static inline bool ol_fn_fs_is_file(ol_string_t path) {
    (void)path;
    return false;
}
static inline ol_array_t ol_fn_fs_list_dir(ol_string_t path) {
    ol_array_t a = {NULL, 0};
    (void)path;
    return a;
}
static inline ol_array_t ol_fn_os_get_args(void) {
    ol_array_t a = {NULL, 0};
    return a;
}
static inline int64_t ol_fn_fs_file_size(ol_string_t path) {
    (void)path;
    return -1;
}

/* Every digit of the Int, exactly. */
static inline ol_string_t ol_fn_json_stringify_int(int64_t n) {
    char text[21];
    return ol_str_copy(text, ol_format_int(n, text));
}

/* The text in double quotes with the quote, the backslash and every control
   character escaped. */
static inline ol_string_t ol_fn_json_stringify_str(ol_string_t s) {
    static const char hex[] = "0123456789abcdef";
    ol_text_t t = ol_text_begin();
    ol_text_putc(&t, '"');
    for (size_t i = 0; i < s.len; i++) {
        unsigned char c = (unsigned char)s.data[i];
        const char* escape = c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\b' ? "\\b" : c == '\t' ? "\\t"
                           : c == '\n' ? "\\n" : c == '\f' ? "\\f" : c == '\r' ? "\\r" : NULL;
        if (escape != NULL) {
            ol_text_put(&t, escape, 2);
        } else if (c < 0x20) {
            char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            ol_text_put(&t, u, 6);
        } else {
            ol_text_putc(&t, (char)c);
        }
    }
    ol_text_putc(&t, '"');
    return ol_text_done(&t);
}

static inline ol_string_t ol_fn_json_stringify_bool(bool b) { return ol_str_from_literal(b ? "true" : "false"); }

/* Whole-number rounding without a math library, as the other engines round:
   each result has the sign of its argument (-0.5 rounds up to -0). Values
   of 2^52 and beyond are whole already and come back unchanged, as do the
   infinities and NaN. */
static inline bool ol_is_fractional(double x) { return x > -4503599627370496.0 && x < 4503599627370496.0; }

static inline double ol_fn_math_floor(double x) {
    if (!ol_is_fractional(x)) return x;
    double t = (double)(int64_t)x;
    return __builtin_copysign(t > x ? t - 1.0 : t, x);
}
static inline double ol_fn_math_ceil(double x) {
    if (!ol_is_fractional(x)) return x;
    double t = (double)(int64_t)x;
    return __builtin_copysign(t < x ? t + 1.0 : t, x);
}
/* Half away from zero: the whole part, then the fraction beside it (both
   exact; adding 0.5 would carry 0.49999999999999994 up to 1). */
static inline double ol_fn_math_round(double x) {
    if (!ol_is_fractional(x)) return x;
    double whole = (double)(int64_t)x;
    double fraction = x - whole;
    if (fraction >= 0.5) whole += 1.0;
    if (fraction <= -0.5) whole -= 1.0;
    return __builtin_copysign(whole, x);
}

/* --- Structured Exception Handling (Phase 17 - Freestanding) --- */
/* A throw leaves its message in `err` as it is: no text a throw names is
   ever given back.
   `depth` is the count of calls open when the try block began. */
typedef struct ol_try_frame {
    void* env[5];
    ol_string_t err;
    struct ol_try_frame* prev;
    int depth;
} ol_try_frame_t;

static ol_try_frame_t* ol_current_try = NULL;

/* Nothing can be recovered: report on the serial line and stop for good. */
static inline void ol_fatal(ol_string_t msg) {
    ol_uart_puts("Uncaught Exception: ");
    ol_print_str(msg);
    ol_print_newline();
    for (;;) {
        ol_fn_cpu_cli();
        ol_fn_cpu_halt();
    }
}

static inline void ol_throw(ol_string_t msg) {
    if (msg.data == NULL) msg = ol_str_lit("");
    if (ol_current_try == NULL) ol_fatal(msg);
    ol_current_try->err = msg;
    __builtin_longjmp(ol_current_try->env, 1);
}

/* Calls of the program's functions nest at most as deep as on the virtual
   machine: ol_call_depth counts the frames open, the top level's first, and
   the call that would open frame 1025 fails with the machine's message. A
   try block notes the count, and a throw it catches puts it back. */
#define OL_MAX_FRAMES 1024
static int ol_call_depth = 1;

static inline void ol_enter_call(void) {
    if (ol_call_depth >= OL_MAX_FRAMES) ol_throw(ol_str_lit("Call stack overflow (max depth 1024 frames)"));
    ol_call_depth++;
}

static inline void ol_leave_call(void) { ol_call_depth--; }

static inline void ol_fn_panic(ol_string_t msg) {
    ol_text_t t = ol_text_begin();
    ol_text_put(&t, "Panic: ", 7);
    ol_text_put(&t, msg.data, msg.len);
    ol_throw(ol_text_done(&t));
}

/* msg is ol_no_text when the call has none. */
static inline void ol_fn_assert(bool cond, ol_string_t msg) {
    if (cond) return;
    ol_text_t t = ol_text_begin();
    ol_text_put(&t, "Assertion failed: ", 18);
    if (msg.data != NULL) {
        ol_text_put(&t, msg.data, msg.len);
    } else {
        ol_text_put(&t, "assertion failed", 16);
    }
    ol_throw(ol_text_done(&t));
}

/* The display of each value, in backticks: "expected `E`, got `A`" when
   equal ones differ, "both were `V`" when different ones are equal; then
   the note in brackets when the call has one. */
static inline void ol_assert_pair_failed(bool eq, ol_string_t actual, ol_string_t expected, ol_string_t note) {
    ol_text_t t = ol_text_begin();
    if (eq) {
        ol_text_put(&t, "Assertion failed: expected `", 28);
        ol_text_put(&t, expected.data, expected.len);
        ol_text_put(&t, "`, got `", 8);
    } else {
        ol_text_put(&t, "Assertion failed: expected values to differ, but both were `", 60);
    }
    ol_text_put(&t, actual.data, actual.len);
    ol_text_putc(&t, '`');
    if (note.data != NULL) {
        ol_text_put(&t, " (", 2);
        ol_text_put(&t, note.data, note.len);
        ol_text_putc(&t, ')');
    }
    ol_throw(ol_text_done(&t));
}

/* One pair per kind of value; note is ol_no_text when the call has none. */
static inline void ol_fn_assert_eq(int64_t actual, int64_t expected, ol_string_t note) {
    if (actual != expected)
        ol_assert_pair_failed(true, ol_fn_json_stringify_int(actual), ol_fn_json_stringify_int(expected), note);
}

static inline void ol_fn_assert_ne(int64_t actual, int64_t expected, ol_string_t note) {
    if (actual == expected)
        ol_assert_pair_failed(false, ol_fn_json_stringify_int(actual), ol_fn_json_stringify_int(expected), note);
}

static inline void ol_fn_assert_eq_bool(bool actual, bool expected, ol_string_t note) {
    if (actual != expected)
        ol_assert_pair_failed(true, ol_fn_json_stringify_bool(actual), ol_fn_json_stringify_bool(expected), note);
}

static inline void ol_fn_assert_ne_bool(bool actual, bool expected, ol_string_t note) {
    if (actual == expected)
        ol_assert_pair_failed(false, ol_fn_json_stringify_bool(actual), ol_fn_json_stringify_bool(expected), note);
}

static inline void ol_fn_assert_eq_str(ol_string_t actual, ol_string_t expected, ol_string_t note) {
    if (!ol_str_eq(actual, expected)) ol_assert_pair_failed(true, actual, expected, note);
}

static inline void ol_fn_assert_ne_str(ol_string_t actual, ol_string_t expected, ol_string_t note) {
    if (ol_str_eq(actual, expected)) ol_assert_pair_failed(false, actual, expected, note);
}
