/* --- Portable Core --- */
/* What the hosted and the bare-metal runtime compute alike, with no C
   library: Int arithmetic that wraps and fails as on the machine, the
   characters of a text, and the values of a range. Each runtime text puts
   it after its own ol_string_t and ol_str_lit (the hosted core, which uses
   them first, declares them before). */
static inline void ol_throw(ol_string_t msg);

/* Int arithmetic wraps around on overflow, as on every engine. */
static inline int64_t ol_int_add(int64_t a, int64_t b) { return (int64_t)((uint64_t)a + (uint64_t)b); }
static inline int64_t ol_int_sub(int64_t a, int64_t b) { return (int64_t)((uint64_t)a - (uint64_t)b); }
static inline int64_t ol_int_mul(int64_t a, int64_t b) { return (int64_t)((uint64_t)a * (uint64_t)b); }
static inline int64_t ol_int_neg(int64_t a) { return (int64_t)(0u - (uint64_t)a); }

static inline int64_t ol_int_div(int64_t a, int64_t b) {
    if (b == 0) ol_throw(ol_str_lit("Division by zero"));
    if (b == -1) return ol_int_neg(a);
    return a / b;
}

static inline int64_t ol_int_mod(int64_t a, int64_t b) {
    if (b == 0) ol_throw(ol_str_lit("Modulo by zero"));
    if (b == -1) return 0;
    return a % b;
}

/* Byte offset just past the character that starts at `pos`. A malformed or
   cut sequence counts as one character of one byte. */
static inline size_t ol_str_next_char(ol_string_t s, size_t pos) {
    const unsigned char* p = (const unsigned char*)s.data;
    size_t n = 1;
    unsigned char lo = 0x80, hi = 0xBF;
    if (pos >= s.len) return s.len;
    if (p[pos] < 0x80) return pos + 1;
    if (p[pos] >= 0xC2 && p[pos] <= 0xDF) {
        n = 2;
    } else if (p[pos] >= 0xE0 && p[pos] <= 0xEF) {
        n = 3;
        if (p[pos] == 0xE0) lo = 0xA0;
        if (p[pos] == 0xED) hi = 0x9F;
    } else if (p[pos] >= 0xF0 && p[pos] <= 0xF4) {
        n = 4;
        if (p[pos] == 0xF0) lo = 0x90;
        if (p[pos] == 0xF4) hi = 0x8F;
    } else {
        return pos + 1;
    }
    if (s.len - pos < n) return pos + 1;
    if (p[pos + 1] < lo || p[pos + 1] > hi) return pos + 1;
    for (size_t i = 2; i < n; i++) {
        if (p[pos + i] < 0x80 || p[pos + i] > 0xBF) return pos + 1;
    }
    return pos + n;
}

/* The character that starts at `pos` (the offset after it in `*next`), or
   OL_NOT_UTF8 for a byte that starts no well-formed sequence. */
#ifndef OL_NOT_UTF8
#define OL_NOT_UTF8 0xFFFFFFFFu
#endif
static inline uint32_t ol_str_char_at(ol_string_t s, size_t pos, size_t* next) {
    const unsigned char* p = (const unsigned char*)s.data;
    size_t end = ol_str_next_char(s, pos);
    size_t n = end - pos;
    uint32_t cp;
    *next = end;
    if (n == 1) return p[pos] < 0x80 ? p[pos] : OL_NOT_UTF8;
    cp = n == 2 ? (uint32_t)(p[pos] & 0x1F) : n == 3 ? (uint32_t)(p[pos] & 0x0F) : (uint32_t)(p[pos] & 0x07);
    for (size_t i = 1; i < n; i++) cp = (cp << 6) | (uint32_t)(p[pos + i] & 0x3F);
    return cp;
}

/* The Unicode White_Space property. */
static inline bool ol_unicode_white_space(uint32_t c) {
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

/* How many values range(start, end, step) has: those from start on, step
   apart, that stay below end (step > 0) or above it (step < 0). Computed in
   unsigned words, so nothing overflows near the Int limits. A zero step is
   thrown. A loop `for v in range(...)` counts with these two and makes no list. */
static inline uint64_t ol_range_count(int64_t start, int64_t end, int64_t step) {
    if (step == 0) ol_throw(ol_str_lit("'range' step cannot be zero"));
    if (step > 0 && start < end) {
        uint64_t span = (uint64_t)end - (uint64_t)start;
        return span / (uint64_t)step + (span % (uint64_t)step != 0);
    }
    if (step < 0 && start > end) {
        uint64_t span = (uint64_t)start - (uint64_t)end;
        uint64_t by = 0u - (uint64_t)step;
        return span / by + (span % by != 0);
    }
    return 0;
}

/* The value at `index` (below the count): wrapping arithmetic, exact for
   every value of the range. */
static inline int64_t ol_range_at(int64_t start, int64_t step, uint64_t index) {
    return (int64_t)((uint64_t)start + index * (uint64_t)step);
}

