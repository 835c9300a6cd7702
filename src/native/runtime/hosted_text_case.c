/* --- Unicode case mapping --- */
/* The tables before this section are generated from the ones the other
   engines use, so every engine maps the same characters the same way. */

/* The row of `table` (rows of `width` code points, sorted by the first)
   whose first code point is `cp`, or NULL. */
static inline const uint32_t* ol_case_row(const uint32_t* table, size_t rows, size_t width, uint32_t cp) {
    size_t lo = 0, hi = rows;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (table[mid * width] < cp) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < rows && table[lo * width] == cp ? &table[lo * width] : NULL;
}

/* Whether `cp` lies in one of the sorted, disjoint ranges [first, last]. */
static inline bool ol_in_code_ranges(const uint32_t (*ranges)[2], size_t count, uint32_t cp) {
    size_t lo = 0, hi = count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (ranges[mid][0] <= cp) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo > 0 && cp <= ranges[lo - 1][1];
}

#define OL_ROWS(table) (sizeof(table) / sizeof((table)[0]))

static inline bool ol_char_is_cased(uint32_t cp) {
    return ol_in_code_ranges(ol_case_cased, OL_ROWS(ol_case_cased), cp);
}

static inline bool ol_char_is_case_ignorable(uint32_t cp) {
    return ol_in_code_ranges(ol_case_ignorable, OL_ROWS(ol_case_ignorable), cp);
}

/* The character that ends at `*end`, moving `*end` to its start; a byte that
   ends no well-formed character stands alone. */
static inline uint32_t ol_char_before(ol_string_t s, size_t* end) {
    size_t start = *end - 1;
    size_t after = 0;
    uint32_t cp;
    for (int i = 0; i < 3 && start > 0 && ((unsigned char)s.data[start] & 0xC0) == 0x80; i++) start--;
    cp = ol_str_char_at(s, start, &after);
    if (after != *end || cp == OL_NOT_UTF8) {
        start = *end - 1;
        cp = 0xFFFD;
    }
    *end = start;
    return cp;
}

/* A capital sigma at [pos, after) ends a word: a cased letter comes before it
   and none follows (case-ignorable characters skipped on both sides). */
static inline bool ol_is_final_sigma(ol_string_t s, size_t pos, size_t after) {
    bool cased_before = false;
    for (size_t end = pos; end > 0;) {
        uint32_t c = ol_char_before(s, &end);
        if (ol_char_is_case_ignorable(c)) continue;
        cased_before = ol_char_is_cased(c);
        break;
    }
    if (!cased_before) return false;
    for (size_t p = after; p < s.len;) {
        uint32_t c = ol_str_char_at(s, p, &p);
        if (c == OL_NOT_UTF8) c = 0xFFFD;
        if (ol_char_is_case_ignorable(c)) continue;
        return !ol_char_is_cased(c);
    }
    return true;
}

static inline ol_string_t ol_text_case_map(ol_string_t s, bool upper) {
    ol_buf_t out = {NULL, 0, 0};
    char first = upper ? 'a' : 'A', last = upper ? 'z' : 'Z';
    if (s.data == NULL) return ol_str_empty();
    for (size_t pos = 0; pos < s.len;) {
        char b = s.data[pos];
        size_t next = 0;
        uint32_t cp;
        const uint32_t* row;
        if ((unsigned char)b < 0x80) {
            ol_buf_putc(&out, b >= first && b <= last ? (char)(b ^ 0x20) : b);
            pos++;
            continue;
        }
        cp = ol_str_char_at(s, pos, &next);
        if (cp == OL_NOT_UTF8) {
            ol_buf_put(&out, s.data + pos, next - pos);
        } else if (!upper && cp == 0x03A3 && ol_is_final_sigma(s, pos, next)) {
            ol_buf_put_utf8(&out, 0x03C2);
        } else if ((row = upper ? ol_case_row(&ol_case_upper_simple[0][0], OL_ROWS(ol_case_upper_simple), 2, cp)
                                : ol_case_row(&ol_case_lower_simple[0][0], OL_ROWS(ol_case_lower_simple), 2, cp)) !=
                   NULL) {
            ol_buf_put_utf8(&out, row[1]);
        } else if ((row = upper ? ol_case_row(&ol_case_upper_full[0][0], OL_ROWS(ol_case_upper_full), 4, cp)
                                : ol_case_row(&ol_case_lower_full[0][0], OL_ROWS(ol_case_lower_full), 4, cp)) !=
                   NULL) {
            for (int i = 1; i < 4; i++) {
                if (row[i] != 0) ol_buf_put_utf8(&out, row[i]);
            }
        } else {
            ol_buf_put_utf8(&out, cp);
        }
        pos = next;
    }
    return ol_buf_finish(&out);
}
