/* The hosted core after the portable part (portable_core.c): strings,
   exceptions, console input, lists, maps, the string library and output. */
static inline size_t ol_str_char_count(ol_string_t s) {
    size_t count = 0;
    for (size_t pos = 0; pos < s.len; pos = ol_str_next_char(s, pos)) count++;
    return count;
}

/* The one-byte texts of the ASCII characters, each with its closing NUL.
   Texts are never written, so every one-byte ASCII text taken out of another
   (a character of a loop over a text, an index, a slice) is one of these,
   shared, rather than a block of its own. */
#define OL_ASCII_1(c) (char)(c), '\0'
#define OL_ASCII_4(c) OL_ASCII_1(c), OL_ASCII_1((c) + 1), OL_ASCII_1((c) + 2), OL_ASCII_1((c) + 3)
#define OL_ASCII_16(c) OL_ASCII_4(c), OL_ASCII_4((c) + 4), OL_ASCII_4((c) + 8), OL_ASCII_4((c) + 12)
static const char ol_str_ascii[256] = {OL_ASCII_16(0),  OL_ASCII_16(16), OL_ASCII_16(32), OL_ASCII_16(48),
                                       OL_ASCII_16(64), OL_ASCII_16(80), OL_ASCII_16(96), OL_ASCII_16(112)};

/* The text of the one byte `c`. */
static inline ol_string_t ol_str_byte(unsigned char c) {
    if (c < 0x80) return ol_str_make((char*)&ol_str_ascii[2 * c], 1);
    return ol_str_from_bytes((const char*)&c, 1);
}

/* The bytes from `from` up to `to` as a string (offsets already checked). */
static inline ol_string_t ol_str_slice_bytes(ol_string_t s, size_t from, size_t to) {
    if (to - from == 1) return ol_str_byte((unsigned char)s.data[from]);
    return ol_str_from_bytes(s.data + from, to - from);
}

/* A string under construction: bytes appended, the room doubling. */
typedef struct {
    char* data;
    size_t len;
    size_t cap;
} ol_buf_t;

static inline void ol_buf_put(ol_buf_t* b, const char* bytes, size_t n) {
    if (n > SIZE_MAX - 1 - b->len) ol_out_of_memory();
    if (b->len + n + 1 > b->cap) {
        size_t cap = b->cap < 32 ? 32 : b->cap;
        while (cap < b->len + n + 1) {
            if (cap > SIZE_MAX / 2) ol_out_of_memory();
            cap *= 2;
        }
        b->data = (char*)ol_realloc_bytes(b->data, cap);
        b->cap = cap;
    }
    if (n > 0) memcpy(b->data + b->len, bytes, n);
    b->len += n;
}

static inline void ol_buf_putc(ol_buf_t* b, char c) { ol_buf_put(b, &c, 1); }

static inline void ol_buf_put_utf8(ol_buf_t* b, uint32_t cp) {
    char out[4];
    size_t n;
    if (cp < 0x80) {
        out[0] = (char)cp;
        n = 1;
    } else if (cp < 0x800) {
        out[0] = (char)(0xC0 | (cp >> 6));
        out[1] = (char)(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        out[0] = (char)(0xE0 | (cp >> 12));
        out[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
        out[2] = (char)(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        out[0] = (char)(0xF0 | (cp >> 18));
        out[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
        out[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
        out[3] = (char)(0x80 | (cp & 0x3F));
        n = 4;
    }
    ol_buf_put(b, out, n);
}

/* The bytes as a string; the buffer is handed over. */
static inline ol_string_t ol_buf_finish(ol_buf_t* b) {
    ol_buf_put(b, "", 0);
    b->data[b->len] = '\0';
    return ol_str_make(b->data, b->len);
}

/* Text that came from outside (a file, console input) as a program's text:
   every byte that starts no well-formed UTF-8 sequence becomes U+FFFD, the
   rest stays as it is. Well-formed text is given back unchanged. */
static inline ol_string_t ol_str_from_outside(ol_string_t s) {
    const unsigned char* p = (const unsigned char*)s.data;
    ol_buf_t out = {NULL, 0, 0};
    size_t pos = 0, kept = 0;
    while (pos < s.len) {
        size_t next = ol_str_next_char(s, pos);
        if (next - pos == 1 && p[pos] >= 0x80) {
            ol_buf_put(&out, s.data + kept, pos - kept);
            ol_buf_put(&out, "\xEF\xBF\xBD", 3);
            kept = next;
        }
        pos = next;
    }
    if (kept == 0) return s;
    ol_buf_put(&out, s.data + kept, s.len - kept);
    return ol_buf_finish(&out);
}

/* The character that starts at `pos` (the offset after it in `*next`), or
   OL_NOT_UTF8 for a byte that starts no well-formed sequence. */
#define OL_NOT_UTF8 0xFFFFFFFFu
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

/* --- Structured Exception Handling (Phase 17) --- */
/* One open try block. A throw leaves its message in `err` whole (strings
   are never freed and their bytes never change, so the frame holds it as it
   is). */
typedef struct ol_try_frame {
    jmp_buf env;
    ol_string_t err;
    struct ol_try_frame* prev;
} ol_try_frame_t;

static OL_THREAD_LOCAL ol_try_frame_t* ol_current_try = NULL;

/* The frame of a program thread's trampoline, under every frame the
   thread's function opens; NULL on the main thread. */
static OL_THREAD_LOCAL ol_try_frame_t* ol_thread_base_try = NULL;

/* A program thread whose request for memory the system refused fails as
   on the machine, where no `try` of the program catches it: its trampoline
   reports "Out of memory", its join gives -1, and the other threads go on.
   Every allocation function gives its lock back before it reports a
   refusal, and the runtime allocates nothing while it holds a lock of its
   own, so the jump leaves no lock taken. A refusal while the failure itself
   is reported ends the program, as one on the main thread does. */
static void ol_thread_out_of_memory(void) {
    ol_try_frame_t* base = ol_thread_base_try;
    if (base == NULL) return;
    ol_thread_base_try = NULL;
    ol_current_try = base;
    base->err = ol_str_lit("Out of memory");
    longjmp(base->env, 1);
}

static inline void ol_throw(ol_string_t msg);

/* Calls of the program's functions nest at most as deep as on the virtual
   machine. Every function of the program takes, as its last parameter
   `ol_frames`, the frames open with its own (the top level is the first,
   so main is the second; a thread's function is its thread's first) and
   opens with ol_check_frames(ol_frames): the call that would open frame
   1025 fails with the machine's message. A count passed along, not kept in
   a variable, is right again after a throw, at no cost. */
#define OL_MAX_FRAMES 1024

static __attribute__((noinline, cold, unused)) void ol_call_overflow(void) {
    ol_throw(ol_str_from_literal("Call stack overflow (max depth 1024 frames)"));
}

static inline void ol_check_frames(int frames) {
    if (__builtin_expect(frames > OL_MAX_FRAMES, 0)) ol_call_overflow();
}

/* What an optional text argument the call left out is given: no text at all
   (data NULL), which the receiving function tells from the empty text. */
#define ol_no_text ((ol_string_t){NULL, 0, NULL})

/* Message of a failed check written with one number or two, thrown. */
static inline void ol_throw_fmt(const char* fmt, long long a, long long b) {
    char buf[256];
    snprintf(buf, sizeof buf, fmt, a, b);
    ol_throw(ol_str_from_literal(buf));
}

/* Where the last index into a text landed, so that reading a text's
   characters one after another by index (s[i], then s[i + 1], ...) walks it
   once rather than from its start for each. Used only while the program runs
   in one thread (see ol_threads_started). The text's bytes never change, and
   this address of them (a global, which the collector scans) keeps them from
   being given back and handed out again as another text's while the cursor
   is on them. */
static struct {
    const char* data;
    size_t len;
    size_t pos; /* byte offset of character number `index` */
    size_t index;
} ol_str_cursor;

/* The index-th character of `s` as a string; characters are counted. */
static inline ol_string_t ol_str_index(ol_string_t s, int64_t index) {
    size_t n = 0;
    size_t pos = 0;
    const bool cursor = !ol_threads_started && index >= 0;
    if (cursor && ol_str_cursor.data == s.data && ol_str_cursor.len == s.len && ol_str_cursor.index <= (uint64_t)index) {
        n = ol_str_cursor.index;
        pos = ol_str_cursor.pos;
    }
    while (pos < s.len) {
        size_t next = ol_str_next_char(s, pos);
        if (index >= 0 && (uint64_t)index == n) {
            if (cursor) {
                ol_str_cursor.data = s.data;
                ol_str_cursor.len = s.len;
                ol_str_cursor.pos = pos;
                ol_str_cursor.index = n;
            }
            return ol_str_slice_bytes(s, pos, next);
        }
        n++;
        pos = next;
    }
    ol_throw_fmt("String index %lld out of bounds (len %lld)", (long long)index, (long long)n);
    return ol_str_empty();
}

/* --- Orlith Runtime Input Support --- */
/* One byte of standard input, or EOF at its end or on an error. A read
   that a signal cut short (the collector stops threads by signals) is made
   again. */
static inline int ol_read_byte(void) {
    for (;;) {
        errno = 0;
        int c = getchar();
        if (c != EOF || !ferror(stdin) || errno != EINTR) return c;
        clearerr(stdin);
    }
}

/* One line of any length, without its line end; bytes that are not UTF-8
   read as U+FFFD. */
static inline ol_string_t ol_input_no_prompt(void) {
    ol_buf_t line = {NULL, 0, 0};
    int c;
    while ((c = ol_read_byte()) != EOF && c != '\n') ol_buf_putc(&line, (char)c);
    while (line.len > 0 && line.data[line.len - 1] == '\r') line.len--;
    return ol_str_from_outside(ol_buf_finish(&line));
}

static inline ol_string_t ol_input_prompt(ol_string_t prompt) {
    if (prompt.len > 0) fwrite(prompt.data, 1, prompt.len, stdout);
    fflush(stdout);
    ol_check_stdout();
    return ol_input_no_prompt();
}

static inline ol_string_t ol_fn_io_read_line(void) { return ol_input_no_prompt(); }

/* One character: the bytes of one well-formed UTF-8 sequence, or U+FFFD for
   each byte that is not part of one (a sequence cut short gives one U+FFFD
   for each of its bytes; the byte that cut it, put back, is read next), so
   that what the reads give together is what a line read gives for the same
   bytes. The end of input gives the one-character text U+0000. */
static inline ol_string_t ol_fn_io_read_char(void) {
    char bytes[4];
    size_t n = 1, len;
    int c = ol_read_byte();
    if (c == EOF) return ol_str_from_bytes("", 1);
    if (c < 0x80) return ol_str_byte((unsigned char)c);
    bytes[0] = (char)c;
    len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    while (n < len && (c = ol_read_byte()) != EOF) {
        if ((c & 0xC0) != 0x80) {
            ungetc(c, stdin);
            break;
        }
        bytes[n++] = (char)c;
    }
    return ol_str_from_outside(ol_str_from_bytes(bytes, n));
}

static inline int64_t ol_fn_io_read_int(void) {
    ol_string_t line = ol_input_no_prompt();
    return (int64_t)strtoll(line.data, NULL, 10);
}

/* --- Orlith Runtime Array Support --- */
typedef struct {
    int64_t* data;
    size_t len;
} ol_array_t;

/* A list whose slots may hold addresses (the boxes of a list of texts), which
   the collector scans; ol_array_create_numbers makes one of numbers and
   Bools, which it does not. */
static inline ol_array_t ol_array_create_as(size_t len, const int64_t* init, void* (*alloc)(size_t)) {
    ol_array_t a;
    a.len = len;
    a.data = NULL;
    if (len == 0) return a;
    if (len > SIZE_MAX / sizeof(int64_t)) ol_out_of_memory();
    a.data = (int64_t*)alloc(len * sizeof(int64_t));
    if (init != NULL) memcpy(a.data, init, len * sizeof(int64_t));
    return a;
}

static inline ol_array_t ol_array_create(size_t len, const int64_t* init) {
    return ol_array_create_as(len, init, ol_alloc);
}

static inline ol_array_t ol_array_create_numbers(size_t len, const int64_t* init) {
    return ol_array_create_as(len, init, ol_alloc_bytes);
}

static inline int64_t ol_fn_len(ol_array_t a) { return (int64_t)a.len; }

static inline ol_array_t ol_fn_array_new(int64_t len, int64_t value) {
    ol_array_t a = ol_array_create_numbers(len > 0 ? (size_t)len : 0, NULL);
    for (size_t i = 0; i < a.len; i++) a.data[i] = value;
    return a;
}

static inline ol_array_t ol_fn_range(int64_t start, int64_t end, int64_t step) {
    uint64_t count = ol_range_count(start, end, step);
    if (count > SIZE_MAX) ol_out_of_memory();
    ol_array_t a = ol_array_create_numbers((size_t)count, NULL);
    for (size_t i = 0; i < a.len; i++) a.data[i] = ol_range_at(start, step, i);
    return a;
}

/* Checked slot access of a list: a bad index is thrown. */
static inline int64_t* ol_array_slot(ol_array_t a, int64_t index) {
    if (index < 0 || (uint64_t)index >= a.len) {
        ol_throw_fmt("Index %lld out of bounds (len %lld)", (long long)index, (long long)a.len);
    }
    return &a.data[index];
}

static inline int64_t ol_array_get(ol_array_t a, int64_t index) { return *ol_array_slot(a, index); }
static inline void ol_array_set(ol_array_t a, int64_t index, int64_t value) { *ol_array_slot(a, index) = value; }

/* A string as a list slot: the address of its own heap copy of the header. */
static inline int64_t ol_str_box(ol_string_t s) {
    ol_string_t* p = (ol_string_t*)ol_alloc(sizeof(ol_string_t));
    *p = s;
    return (int64_t)(uintptr_t)p;
}

static inline ol_string_t ol_str_unbox(int64_t slot) {
    ol_string_t* p = (ol_string_t*)(uintptr_t)slot;
    if (p == NULL || p->data == NULL) return ol_str_empty();
    return *p;
}

/* A list of strings: every slot holds the same boxed text (texts never change in place). */
static inline ol_array_t ol_fn_array_new_str(int64_t len, ol_string_t value) {
    ol_array_t a = ol_array_create(len > 0 ? (size_t)len : 0, NULL);
    int64_t slot = a.len > 0 ? ol_str_box(value) : 0;
    for (size_t i = 0; i < a.len; i++) a.data[i] = slot;
    return a;
}

static inline void ol_print_array(ol_array_t a) {
    putchar('[');
    for (size_t i = 0; i < a.len; i++) {
        if (i > 0) fputs(", ", stdout);
        printf("%lld", (long long)a.data[i]);
    }
    putchar(']');
}

/* --- Orlith Runtime Map Support --- */
/* A map keeps its pairs in insertion order in `entries`, with a hash index
   over them once it has OL_MAP_INDEX_FROM pairs (a smaller map is scanned).
   Removing a pair leaves a hole in its place (marked in the bit set `holes`,
   its slots zeroed) rather than moving the later pairs down; once holes make
   up more than half of the entries in use, the live pairs are moved
   together and the index is rebuilt. So a look-up, a store and a removal
   cost O(1) on average, and every walk over the pairs skips the holes. */
typedef struct {
    int64_t key;
    int64_t val;
} ol_map_entry_t;

/* The index: open addressing with linear probing over mask + 1 slots
   (at most half of them in use), each 0 (empty), OL_MAP_TOMB (a removed
   pair: probes pass over it) or a pair's position + 1. Keys start probing at
   their value modulo the prime below the table size, so nearby keys
   (counters, strides) sit together and a run over them stays in the cache;
   once a probe passes OL_MAP_CROWDED slots (keys crowding a few starts) the
   index is rebuilt with every key starting at its hash. Memory without
   addresses: the collector never scans it. */
typedef struct {
    size_t mask;
    uint64_t modulus;
    uint64_t reciprocal; /* 2^64 / modulus, rounded up */
    int spread;
    uint32_t slots[];
} ol_map_index_t;

typedef struct {
    ol_map_entry_t* entries;
    size_t len;             /* live pairs */
    size_t cap;             /* room in entries */
    size_t used;            /* entries in use, holes included */
    ol_map_index_t* index;  /* NULL for a small map */
    uint64_t* holes;        /* one bit per entry, set for a hole; NULL without holes */
} ol_map_t;

#define OL_MAP_INDEX_FROM 8
#define OL_MAP_CROWDED 64
#define OL_MAP_TOMB UINT32_MAX

static inline uint64_t ol_map_mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

static inline uint64_t ol_map_prime_below(uint64_t size) {
    uint64_t n = size - 1;
    for (;; n -= 2) {
        int prime = 1;
        for (uint64_t d = 3; d * d <= n; d += 2) {
            if (n % d == 0) {
                prime = 0;
                break;
            }
        }
        if (prime) return n;
    }
}

static inline size_t ol_map_home(const ol_map_index_t* ix, int64_t key) {
    uint64_t v = (uint64_t)key;
    if (ix->spread) return (size_t)(ol_map_mix(v) & ix->mask);
    if (ix->modulus > 0xFFFFFFFFu) return (size_t)(v % ix->modulus);
    /* The folded value modulo the prime by two multiplications. */
    uint64_t low = ix->reciprocal * (uint32_t)(v ^ (v >> 32));
    return (size_t)(((low >> 32) * ix->modulus + (((low & 0xFFFFFFFFu) * ix->modulus) >> 32)) >> 32);
}

static inline bool ol_map_is_hole(const ol_map_t* m, size_t i) {
    return m->holes != NULL && ((m->holes[i >> 6] >> (i & 63)) & 1u) != 0;
}

/* Position of the pair with `key`, or m->used; *slot is its index slot, or
   the empty slot that ended the probe (an indexed map only), *probes the
   slots passed on the way. */
static inline size_t ol_map_probe(const ol_map_t* m, int64_t key, size_t* slot, size_t* probes) {
    const ol_map_index_t* ix = m->index;
    if (ix == NULL) {
        for (size_t i = 0; i < m->used; i++) {
            if (m->entries[i].key == key && !ol_map_is_hole(m, i)) return i;
        }
        return m->used;
    }
    size_t passed = 0;
    for (size_t s = ol_map_home(ix, key);; s = (s + 1) & ix->mask, passed++) {
        uint32_t at = ix->slots[s];
        if (at == 0 || (at != OL_MAP_TOMB && m->entries[at - 1].key == key)) {
            *slot = s;
            *probes = passed;
            return at == 0 ? m->used : (size_t)at - 1;
        }
    }
}

static inline size_t ol_map_find(const ol_map_t* m, int64_t key) {
    size_t slot = 0, probes = 0;
    return ol_map_probe(m, key, &slot, &probes);
}

/* A new index over the live pairs, with room for `count` entries; keys
   spread by hash when `spread` is set or their values crowd. A map too
   large for 32-bit positions is scanned. */
static inline void ol_map_reindex(ol_map_t* m, size_t count, int spread) {
    if (m->index != NULL) {
        spread = spread || m->index->spread;
        ol_free(m->index);
        m->index = NULL;
    }
    if (count >= UINT32_MAX / 2) return;
    size_t size = 32;
    while (size < count * 2) size *= 2;
    ol_map_index_t* ix = (ol_map_index_t*)ol_alloc_bytes(sizeof(ol_map_index_t) + size * sizeof(uint32_t));
    memset(ix->slots, 0, size * sizeof(uint32_t));
    ix->mask = size - 1;
    ix->modulus = ol_map_prime_below(size);
    ix->reciprocal = UINT64_MAX / ix->modulus + 1;
    ix->spread = spread;
    for (size_t i = 0; i < m->used; i++) {
        if (ol_map_is_hole(m, i)) continue;
        size_t passed = 0, s = ol_map_home(ix, m->entries[i].key);
        while (ix->slots[s] != 0) {
            s = (s + 1) & ix->mask;
            passed++;
        }
        ix->slots[s] = (uint32_t)(i + 1);
        if (passed > OL_MAP_CROWDED && !spread) {
            ol_free(ix);
            ol_map_reindex(m, count, 1);
            return;
        }
    }
    m->index = ix;
}

static inline void ol_map_set(ol_map_t* m, int64_t key, int64_t val) {
    size_t slot = 0, probes = 0;
    size_t pos = ol_map_probe(m, key, &slot, &probes);
    if (pos < m->used) {
        m->entries[pos].val = val;
        return;
    }
    if (m->used >= m->cap) {
        size_t cap = m->cap == 0 ? 8 : m->cap * 2;
        if (cap > SIZE_MAX / sizeof(ol_map_entry_t)) ol_out_of_memory();
        m->entries = (ol_map_entry_t*)ol_realloc(m->entries, cap * sizeof(ol_map_entry_t));
        if (m->holes != NULL) {
            size_t words = (m->cap + 63) / 64, more = (cap + 63) / 64;
            m->holes = (uint64_t*)ol_realloc_bytes(m->holes, more * sizeof(uint64_t));
            memset(m->holes + words, 0, (more - words) * sizeof(uint64_t));
        }
        m->cap = cap;
    }
    pos = m->used++;
    m->entries[pos].key = key;
    m->entries[pos].val = val;
    m->len++;
    ol_map_index_t* ix = m->index;
    if (ix == NULL) {
        if (m->used >= OL_MAP_INDEX_FROM) ol_map_reindex(m, m->used, 0);
    } else if (m->used * 2 > ix->mask + 1) {
        ol_map_reindex(m, m->used, 0);
    } else if (probes > OL_MAP_CROWDED && !ix->spread) {
        ol_map_reindex(m, m->used, 1);
    } else {
        ix->slots[slot] = (uint32_t)(pos + 1);
    }
}

/* A key written twice in one literal keeps its first place and the later value. */
static inline ol_map_t ol_map_create(size_t count, const ol_map_entry_t* init) {
    ol_map_t m;
    memset(&m, 0, sizeof m);
    m.cap = count > 4 ? count * 2 : 8;
    if (m.cap > SIZE_MAX / sizeof(ol_map_entry_t)) ol_out_of_memory();
    m.entries = (ol_map_entry_t*)ol_alloc(m.cap * sizeof(ol_map_entry_t));
    if (init != NULL) {
        for (size_t i = 0; i < count; i++) ol_map_set(&m, init[i].key, init[i].val);
    }
    return m;
}

static inline int64_t ol_map_get(ol_map_t m, int64_t key) {
    size_t pos = ol_map_find(&m, key);
    return pos < m.used ? m.entries[pos].val : 0;
}

/* Checked map reads: a missing key is thrown. The _str form compares string
   keys (boxed in their slots) by their text. */
static inline int64_t ol_map_at(ol_map_t m, int64_t key) {
    size_t pos = ol_map_find(&m, key);
    if (pos < m.used) return m.entries[pos].val;
    ol_throw_fmt("Key '%lld' not found in map", (long long)key, 0);
    return 0;
}

static inline int64_t ol_map_at_str(ol_map_t m, ol_string_t key) {
    for (size_t i = 0; i < m.used; i++) {
        if (!ol_map_is_hole(&m, i) && ol_str_eq(ol_str_unbox(m.entries[i].key), key)) return m.entries[i].val;
    }
    ol_throw(ol_str_concat(ol_str_concat(ol_str_from_literal("Key '"), key), ol_str_from_literal("' not found in map")));
    return 0;
}

static inline bool ol_fn_map_has(ol_map_t m, int64_t key) { return ol_map_find(&m, key) < m.used; }

/* Moves the live pairs together, keeping their order, and rebuilds the index. */
static inline void ol_map_compact(ol_map_t* m) {
    size_t to = 0;
    for (size_t i = 0; i < m->used; i++) {
        if (!ol_map_is_hole(m, i)) m->entries[to++] = m->entries[i];
    }
    memset(m->entries + to, 0, (m->used - to) * sizeof(ol_map_entry_t));
    m->used = to;
    ol_free(m->holes);
    m->holes = NULL;
    if (to >= OL_MAP_INDEX_FROM) {
        ol_map_reindex(m, to, 0);
    } else if (m->index != NULL) {
        ol_free(m->index);
        m->index = NULL;
    }
}

/* Removes the pair with `key`, keeping the order of the others, and gives
   its value; 0 (and no change) when there is none. */
static inline int64_t ol_fn_map_remove(ol_map_t* m, int64_t key) {
    size_t slot = 0, probes = 0;
    size_t pos = ol_map_probe(m, key, &slot, &probes);
    if (pos >= m->used) return 0;
    int64_t val = m->entries[pos].val;
    if (m->index != NULL) m->index->slots[slot] = OL_MAP_TOMB;
    m->entries[pos].key = 0;
    m->entries[pos].val = 0;
    if (pos + 1 == m->used) {
        m->used--;
    } else {
        if (m->holes == NULL) {
            size_t words = (m->cap + 63) / 64;
            m->holes = (uint64_t*)ol_alloc_bytes(words * sizeof(uint64_t));
            memset(m->holes, 0, words * sizeof(uint64_t));
        }
        m->holes[pos >> 6] |= (uint64_t)1 << (pos & 63);
    }
    m->len--;
    size_t holes = m->used - m->len;
    if (holes != 0 && (holes * 2 > m->used || m->used < OL_MAP_INDEX_FROM)) ol_map_compact(m);
    return val;
}

static inline ol_array_t ol_fn_map_keys(ol_map_t m) {
    ol_array_t a = ol_array_create(m.len, NULL);
    size_t n = 0;
    for (size_t i = 0; i < m.used; i++) {
        if (!ol_map_is_hole(&m, i)) a.data[n++] = m.entries[i].key;
    }
    return a;
}

static inline ol_array_t ol_fn_map_values(ol_map_t m) {
    ol_array_t a = ol_array_create(m.len, NULL);
    size_t n = 0;
    for (size_t i = 0; i < m.used; i++) {
        if (!ol_map_is_hole(&m, i)) a.data[n++] = m.entries[i].val;
    }
    return a;
}

static inline int64_t ol_fn_map_get(ol_map_t m, int64_t key) { return ol_map_get(m, key); }

/* Lists print as the other engines show them: the items' own texts. */
static inline void ol_print_string_array(ol_array_t a) {
    putchar('[');
    for (size_t i = 0; i < a.len; i++) {
        const ol_string_t* s = (const ol_string_t*)(uintptr_t)a.data[i];
        if (i > 0) fputs(", ", stdout);
        if (s != NULL && s->data != NULL) fwrite(s->data, 1, s->len, stdout);
    }
    putchar(']');
}

static inline void ol_print_bool_array(ol_array_t a) {
    putchar('[');
    for (size_t i = 0; i < a.len; i++) {
        if (i > 0) fputs(", ", stdout);
        fputs(a.data[i] != 0 ? "true" : "false", stdout);
    }
    putchar(']');
}

static inline void ol_print_map(ol_map_t m) {
    putchar('{');
    for (size_t i = 0, shown = 0; i < m.used; i++) {
        if (ol_map_is_hole(&m, i)) continue;
        if (shown++ > 0) fputs(", ", stdout);
        printf("%lld: %lld", (long long)m.entries[i].key, (long long)m.entries[i].val);
    }
    putchar('}');
}

static inline void ol_print_slot(int64_t slot, bool as_bool) {
    if (as_bool) {
        fputs(slot != 0 ? "true" : "false", stdout);
    } else {
        printf("%lld", (long long)slot);
    }
}

/* A map with Bool keys or values, shown as true and false. */
static inline void ol_print_bool_map(ol_map_t m, bool bool_keys, bool bool_values) {
    putchar('{');
    for (size_t i = 0, shown = 0; i < m.used; i++) {
        if (ol_map_is_hole(&m, i)) continue;
        if (shown++ > 0) fputs(", ", stdout);
        ol_print_slot(m.entries[i].key, bool_keys);
        fputs(": ", stdout);
        ol_print_slot(m.entries[i].val, bool_values);
    }
    putchar('}');
}

/* --- Rich String Library Runtime (Phase 16) --- */
/* A list of strings that grows by doubling, starting with room for `cap`. */
typedef struct {
    ol_array_t list;
    size_t cap;
} ol_str_list_builder_t;

static inline void ol_str_list_push(ol_str_list_builder_t* b, ol_string_t s) {
    if (b->list.len >= b->cap) {
        b->cap = b->cap == 0 ? 8 : b->cap * 2;
        b->list.data = (int64_t*)ol_realloc(b->list.data, b->cap * sizeof(int64_t));
    }
    b->list.data[b->list.len++] = ol_str_box(s);
}

static inline ol_str_list_builder_t ol_str_list_start(size_t cap) {
    ol_str_list_builder_t b;
    b.list.data = (int64_t*)ol_alloc(cap * sizeof(int64_t));
    b.list.len = 0;
    b.cap = cap;
    return b;
}

/* Position of `sub` in `s` at or after `from`; -1 when absent. */
static inline int64_t ol_str_find(ol_string_t s, ol_string_t sub, size_t from) {
    if (sub.len == 0) return (int64_t)from;
    if (s.len < sub.len || from > s.len - sub.len) return -1;
    /* Each place the first byte occurs, found by memchr, then the rest. */
    const char* at = s.data + from;
    const char* last = s.data + (s.len - sub.len);
    while (at <= last) {
        at = (const char*)memchr(at, sub.data[0], (size_t)(last - at) + 1);
        if (at == NULL) return -1;
        if (memcmp(at + 1, sub.data + 1, sub.len - 1) == 0) return (int64_t)(at - s.data);
        at++;
    }
    return -1;
}

/* An empty delimiter cuts before and after every character (a malformed byte
   counts as one), so the first and last parts are empty; the empty text
   gives one empty part. */
static inline ol_array_t ol_fn_str_split(ol_string_t s, ol_string_t delim) {
    ol_str_list_builder_t b = ol_str_list_start(8);
    size_t start = 0;
    if (delim.len == 0) {
        ol_str_list_push(&b, ol_str_empty());
        for (size_t pos = 0; pos < s.len;) {
            size_t next = ol_str_next_char(s, pos);
            ol_str_list_push(&b, ol_str_slice_bytes(s, pos, next));
            pos = next;
        }
        ol_str_list_push(&b, ol_str_empty());
        return b.list;
    }
    for (;;) {
        int64_t at = ol_str_find(s, delim, start);
        if (at < 0) break;
        ol_str_list_push(&b, ol_str_slice_bytes(s, start, (size_t)at));
        start = (size_t)at + delim.len;
    }
    ol_str_list_push(&b, ol_str_slice_bytes(s, start, s.len));
    return b.list;
}

/* Removes Unicode white space at both ends. */
static inline ol_string_t ol_fn_str_trim(ol_string_t s) {
    size_t from = s.len, to = 0, next = 0;
    for (size_t pos = 0; pos < s.len; pos = next) {
        if (!ol_unicode_white_space(ol_str_char_at(s, pos, &next))) {
            if (from == s.len) from = pos;
            to = next;
        }
    }
    if (from == s.len) return ol_str_empty();
    return ol_str_slice_bytes(s, from, to);
}

static inline ol_string_t ol_str_replace_empty(ol_string_t s, ol_string_t to) {
    size_t chars = ol_str_char_count(s);
    if (to.len > 0 && (SIZE_MAX - s.len - 1) / to.len < chars + 1) ol_out_of_memory();
    size_t len = s.len + (chars + 1) * to.len;
    ol_string_t r = ol_str_make((char*)ol_alloc_bytes(len + 1), len);
    size_t out = 0;
    for (size_t pos = 0;;) {
        if (to.len > 0) memcpy(r.data + out, to.data, to.len);
        out += to.len;
        if (pos >= s.len) break;
        size_t next = ol_str_next_char(s, pos);
        memcpy(r.data + out, s.data + pos, next - pos);
        out += next - pos;
        pos = next;
    }
    r.data[len] = '\0';
    return r;
}

static inline ol_string_t ol_fn_str_replace(ol_string_t s, ol_string_t from, ol_string_t to) {
    if (to.data == NULL) to.len = 0;
    if (from.len == 0) return ol_str_replace_empty(s, to);
    if (s.len == 0) return s;
    /* A replacement no longer than what it replaces fits in the text's own
       length: one pass. A longer one is counted first. */
    size_t len = s.len;
    if (to.len > from.len) {
        size_t count = 0;
        for (int64_t at = ol_str_find(s, from, 0); at >= 0; at = ol_str_find(s, from, (size_t)at + from.len)) count++;
        if (count > (SIZE_MAX - 1 - s.len) / (to.len - from.len)) ol_out_of_memory();
        len = s.len + count * (to.len - from.len);
    }
    ol_string_t r = ol_str_make((char*)ol_alloc_bytes(len + 1), 0);
    size_t start = 0;
    for (int64_t at = ol_str_find(s, from, 0); at >= 0; at = ol_str_find(s, from, start)) {
        memcpy(r.data + r.len, s.data + start, (size_t)at - start);
        r.len += (size_t)at - start;
        if (to.len > 0) memcpy(r.data + r.len, to.data, to.len);
        r.len += to.len;
        start = (size_t)at + from.len;
    }
    memcpy(r.data + r.len, s.data + start, s.len - start);
    r.len += s.len - start;
    r.data[r.len] = '\0';
    return r;
}

static inline bool ol_fn_str_starts_with(ol_string_t s, ol_string_t prefix) {
    if (prefix.len == 0) return true;
    if (s.len < prefix.len) return false;
    return memcmp(s.data, prefix.data, prefix.len) == 0;
}

static inline bool ol_fn_str_ends_with(ol_string_t s, ol_string_t suffix) {
    if (suffix.len == 0) return true;
    if (s.len < suffix.len) return false;
    return memcmp(s.data + s.len - suffix.len, suffix.data, suffix.len) == 0;
}

/* Full Unicode case mapping from the tables at the end of the runtime. */
static inline ol_string_t ol_text_case_map(ol_string_t s, bool upper);

static inline ol_string_t ol_fn_str_to_upper(ol_string_t s) { return ol_text_case_map(s, true); }

static inline ol_string_t ol_fn_str_to_lower(ol_string_t s) { return ol_text_case_map(s, false); }

static inline bool ol_fn_str_contains(ol_string_t s, ol_string_t sub) {
    if (sub.len == 0) return true;
    return ol_str_find(s, sub, 0) >= 0;
}

static inline int64_t ol_fn_str_index_of(ol_string_t s, ol_string_t sub) {
    if (sub.len == 0) return 0;
    return ol_str_find(s, sub, 0);
}

/* Moves a byte offset inside a character back to that character's start. */
static inline size_t ol_str_char_start(ol_string_t s, size_t offset) {
    if (offset == 0 || offset >= s.len) return offset;
    for (size_t back = 1; back <= 3 && back <= offset; back++) {
        size_t lead = offset - back;
        if (((unsigned char)s.data[lead] & 0xC0) == 0x80) continue;
        return ol_str_next_char(s, lead) > offset ? lead : offset;
    }
    return offset;
}

/* Byte offsets clamped into the text, each moved back to the start of the
   character it falls in. */
static inline ol_string_t ol_fn_str_substring(ol_string_t s, int64_t start, int64_t end) {
    int64_t len = (int64_t)s.len;
    size_t from, to;
    if (s.len == 0) return ol_str_empty();
    if (start < 0) start = 0;
    if (start > len) start = len;
    if (end < start) end = start;
    if (end > len) end = len;
    from = ol_str_char_start(s, (size_t)start);
    to = ol_str_char_start(s, (size_t)end);
    if (to < from) to = from;
    return ol_str_slice_bytes(s, from, to);
}

/* --- Runtime Output Formatting --- */
static inline void ol_print_int(int64_t v) { printf("%lld", (long long)v); }

/* Not-a-number prints as the machine shows it; the infinities print as
   "inf" and "-inf" through %g already. */
static inline void ol_print_float(double v) {
    if (isnan(v)) {
        fputs("NaN", stdout);
    } else if (isfinite(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0 && v == (double)(int64_t)v) {
        printf("%.1f", v);
    } else {
        printf("%g", v);
    }
}

static inline void ol_print_bool(bool v) { fputs(v ? "true" : "false", stdout); }

/* Every byte of the text, a NUL among them. */
static inline void ol_print_str(ol_string_t s) {
    if (s.data != NULL && s.len > 0) fwrite(s.data, 1, s.len, stdout);
}

static inline void ol_print_space(void) { putchar(' '); }
static inline void ol_print_newline(void) {
    putchar('\n');
    ol_check_stdout();
}

static inline double ol_fn_to_float(int64_t x) { return (double)x; }

/* Rounds half away from zero as the machine does: the whole part, then the
   fraction beside it (both exact; adding 0.5 would carry 0.49999999999999994
   up to 1, and some C libraries' round does). */
static inline double ol_round_half_away(double x) {
    double whole, fraction;
    if (!(fabs(x) < 4503599627370496.0)) return x; /* 2^52 and beyond: whole already; NaN, inf */
    whole = copysign((double)(int64_t)x, x); /* -0.3 keeps its sign: -0 */
    fraction = x - whole;
    if (fraction >= 0.5) return whole + 1.0;
    if (fraction <= -0.5) return whole - 1.0;
    return whole;
}

/* Out-of-range values and the infinities saturate, NaN gives 0. */
static inline int64_t ol_fn_to_int(double x) {
    double y;
    if (isnan(x)) return 0;
    y = ol_round_half_away(x);
    if (y >= 9223372036854775808.0) return INT64_MAX;
    if (y < -9223372036854775808.0) return INT64_MIN;
    return (int64_t)y;
}

static inline double ol_fn_sin(double x) { return sin(x); }
static inline double ol_fn_cos(double x) { return cos(x); }
static inline double ol_fn_tan(double x) { return tan(x); }
static inline double ol_fn_sqrt(double x) { return sqrt(x); }
