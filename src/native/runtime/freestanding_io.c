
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

static inline void ol_print_float(double v) {
    (void)v;
    ol_uart_puts("<float>");
}

/* Decimal text of `v` into `out` (at least 21 bytes, NUL-terminated); its length. */
static inline size_t ol_format_int(int64_t v, char* out) {
    char digits[20];
    size_t n = 0, len = 0;
    uint64_t magnitude = v < 0 ? 0u - (uint64_t)v : (uint64_t)v;
    do {
        digits[n++] = (char)('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (v < 0) out[len++] = '-';
    while (n > 0) out[len++] = digits[--n];
    out[len] = '\0';
    return len;
}

static inline void ol_print_int(int64_t v) {
    char text[21];
    ol_format_int(v, text);
    ol_uart_puts(text);
}

/* --- Serial COM1 Input for Freestanding enter/input --- */
static char ol_freestanding_input_buf[256];

static inline char ol_uart_getc(void) {
    while ((ol_fn_inb(OL_COM1_STATUS) & 0x01) == 0) {
    }
    return (char)ol_fn_inb(OL_COM1_DATA);
}

static inline ol_string_t ol_input_no_prompt(void) {
    size_t len = 0;
    while (len < sizeof ol_freestanding_input_buf - 1) {
        char c = ol_uart_getc();
        if (c == '\r' || c == '\n') {
            ol_print_newline();
            break;
        }
        if (c == 0x08 || c == 0x7F) {
            if (len > 0) {
                len--;
                ol_uart_putc(0x08);
                ol_uart_putc(' ');
                ol_uart_putc(0x08);
            }
            continue;
        }
        ol_uart_putc(c);
        ol_freestanding_input_buf[len++] = c;
    }
    ol_freestanding_input_buf[len] = '\0';
    ol_string_t s;
    s.data = ol_freestanding_input_buf;
    s.len = len;
    return s;
}

static inline ol_string_t ol_input_prompt(ol_string_t prompt) {
    ol_print_str(prompt);
    return ol_input_no_prompt();
}

static inline ol_string_t ol_fn_io_read_line(void) { return ol_input_no_prompt(); }

static inline ol_string_t ol_fn_io_read_char(void) {
    char c = ol_uart_getc();
    ol_uart_putc(c);
    ol_freestanding_input_buf[0] = c;
    ol_freestanding_input_buf[1] = '\0';
    ol_string_t s;
    s.data = ol_freestanding_input_buf;
    s.len = 1;
    return s;
}

/* A leading '-' makes the number negative; every later digit counts, other
   characters are skipped. Too many digits wrap around instead of overflowing. */
static inline int64_t ol_parse_int(ol_string_t line) {
    uint64_t value = 0;
    size_t i = 0;
    bool negative = line.len > 0 && line.data[0] == '-';
    if (negative) i = 1;
    for (; i < line.len; i++) {
        char c = line.data[i];
        if (c >= '0' && c <= '9') value = value * 10u + (uint64_t)(c - '0');
    }
    return (int64_t)(negative ? 0u - value : value);
}

static inline int64_t ol_fn_io_read_int(void) { return ol_parse_int(ol_input_no_prompt()); }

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
static inline bool ol_fn_json_is_valid(ol_string_t raw) {
    (void)raw;
    return false;
}
static inline bool ol_fn_json_get_bool(ol_string_t raw, ol_string_t key) {
    (void)raw;
    (void)key;
    return false;
}
static inline ol_string_t ol_fn_json_get_str(ol_string_t raw, ol_string_t key) {
    (void)raw;
    (void)key;
    return ol_str_from_literal("");
}
static inline int64_t ol_fn_json_get_int(ol_string_t raw, ol_string_t key) {
    (void)raw;
    (void)key;
    return 0;
}
static inline double ol_fn_json_get_float(ol_string_t raw, ol_string_t key) {
    (void)raw;
    (void)key;
    return 0.0;
}
static inline ol_string_t ol_fn_json_get_type(ol_string_t raw, ol_string_t key) {
    (void)raw;
    (void)key;
    return ol_str_from_literal("undefined");
}
static inline ol_string_t ol_fn_json_stringify_str(ol_string_t s) { return s; }
static inline ol_string_t ol_fn_json_stringify_int(int64_t n) {
    (void)n;
    return ol_str_from_literal("0");
}
static inline ol_string_t ol_fn_json_stringify_bool(bool b) { return ol_str_from_literal(b ? "true" : "false"); }
static inline ol_string_t ol_fn_json_stringify_float(double f) {
    (void)f;
    return ol_str_from_literal("0.0");
}

/* Whole-number rounding without a math library. Values beyond the range of a
   64-bit integer are whole already and come back unchanged, as does NaN. */
static inline bool ol_fits_int64(double x) { return x > -9223372036854775808.0 && x < 9223372036854775808.0; }

static inline double ol_fn_math_floor(double x) {
    if (!ol_fits_int64(x)) return x;
    double t = (double)(int64_t)x;
    return t > x ? t - 1.0 : t;
}
static inline double ol_fn_math_ceil(double x) {
    if (!ol_fits_int64(x)) return x;
    double t = (double)(int64_t)x;
    return t < x ? t + 1.0 : t;
}
static inline double ol_fn_math_round(double x) {
    return x >= 0 ? ol_fn_math_floor(x + 0.5) : ol_fn_math_ceil(x - 0.5);
}
static inline double ol_fn_math_atan2(double y, double x) {
    (void)y;
    (void)x;
    return 0.0;
}
static inline double ol_fn_math_rand_float(void) { return 0.0; }
static inline int64_t ol_fn_math_rand_int(int64_t min, int64_t max) {
    (void)max;
    return min;
}
static inline int64_t ol_fn_time_now_ms(void) { return 0; }
static inline int64_t ol_fn_time_now_sec(void) { return 0; }
static inline int64_t ol_fn_os_time_ms(void) { return 0; }
static inline void ol_fn_os_sleep_ms(int64_t ms) { (void)ms; }
static inline int64_t ol_fn_thread_spawn_impl(const char* name, int64_t arg, bool has_arg) {
    (void)name;
    (void)arg;
    (void)has_arg;
    return -1;
}
static inline int64_t ol_fn_thread_join(int64_t id) {
    (void)id;
    return 0;
}
static inline int64_t ol_fn_channel_new(void) { return -1; }
static inline bool ol_fn_channel_send_int(int64_t id, int64_t value) {
    (void)id;
    (void)value;
    return false;
}
static inline bool ol_fn_channel_send_string(int64_t id, ol_string_t text) {
    (void)id;
    (void)text;
    return false;
}
static inline bool ol_fn_channel_send_bool(int64_t id, bool value) {
    (void)id;
    (void)value;
    return false;
}
static inline bool ol_fn_channel_recv_bool(int64_t id) {
    (void)id;
    return false;
}
static inline int64_t ol_fn_channel_recv_int(int64_t id) {
    (void)id;
    return 0;
}
static inline ol_string_t ol_fn_channel_recv_string(int64_t id) {
    (void)id;
    return ol_str_from_literal("");
}
static inline void ol_fn_channel_close(int64_t id) { (void)id; }

/* --- Structured Exception Handling (Phase 17 - Freestanding) --- */
/* A throw leaves its message in `err` as it is: no string is ever freed. */
typedef struct ol_try_frame {
    void* env[5];
    ol_string_t err;
    struct ol_try_frame* prev;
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

static inline void ol_fn_panic(ol_string_t msg) { ol_throw(msg); }

static inline void ol_fn_assert(bool cond, ol_string_t msg) {
    (void)msg;
    if (!cond) ol_fatal(ol_str_from_literal("assertion failed"));
}

/* One pair per kind of value; the note (ol_no_text when the call has none)
   is not shown on the serial line. */
static inline void ol_assert_holds(bool holds) {
    if (!holds) ol_fatal(ol_str_from_literal("assertion failed"));
}

static inline void ol_fn_assert_eq(int64_t actual, int64_t expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(actual == expected);
}

static inline void ol_fn_assert_ne(int64_t actual, int64_t expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(actual != expected);
}

static inline void ol_fn_assert_eq_bool(bool actual, bool expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(actual == expected);
}

static inline void ol_fn_assert_ne_bool(bool actual, bool expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(actual != expected);
}

static inline void ol_fn_assert_eq_float(double actual, double expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(actual == expected);
}

static inline void ol_fn_assert_ne_float(double actual, double expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(actual != expected);
}

static inline void ol_fn_assert_eq_str(ol_string_t actual, ol_string_t expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(ol_str_eq(actual, expected));
}

static inline void ol_fn_assert_ne_str(ol_string_t actual, ol_string_t expected, ol_string_t note) {
    (void)note;
    ol_assert_holds(!ol_str_eq(actual, expected));
}
