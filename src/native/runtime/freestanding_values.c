/* The bare-metal core after the portable part (portable_core.c): the
   characters of a text and lists. */
/* The bytes from `from` up to `to`: the same bytes, as texts never change. */
static inline ol_string_t ol_str_slice_bytes(ol_string_t s, size_t from, size_t to) {
    return ol_str_from_static(s.data + from, to - from);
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

/* `a + json_stringify_int(n)`: the digits are appended from the stack, with
   no text of their own made first; as a value of its own, appended to
   again, or in a block of its own (see ol_str_concat_fresh). */
static inline ol_string_t ol_str_concat_int_value(ol_string_t a, int64_t n) {
    char digits[21];
    size_t len = ol_format_int(n, digits);
    if (a.len == 0) return ol_str_copy(digits, len);
    return ol_str_concat_value(a, ol_str_from_static(digits, len));
}

static inline ol_string_t ol_str_concat_int(ol_string_t a, int64_t n) {
    char digits[21];
    size_t len = ol_format_int(n, digits);
    if (a.len == 0) return ol_str_copy(digits, len);
    return ol_str_concat(a, ol_str_from_static(digits, len));
}

static inline ol_string_t ol_str_concat_int_fresh(ol_string_t a, int64_t n) {
    char digits[21];
    return ol_str_concat_fresh(a, ol_str_from_static(digits, ol_format_int(n, digits)));
}

/* A chain of sums (`a + b + c`) whose text is a value of its own: each link
   is a block of its own, and the link before it, which only the chain held,
   goes back to the pool at once. */
static inline ol_string_t ol_str_chain_first(ol_string_t a, ol_string_t b) { return ol_str_concat_fresh(a, b); }

static inline ol_string_t ol_str_chain_next(ol_string_t a, ol_string_t b) {
    ol_string_t s = ol_str_concat_fresh(a, b);
    ol_str_drop(a);
    return s;
}

static inline ol_string_t ol_str_chain_first_int(ol_string_t a, int64_t n) {
    char digits[21];
    return ol_str_chain_first(a, ol_str_from_static(digits, ol_format_int(n, digits)));
}

static inline ol_string_t ol_str_chain_next_int(ol_string_t a, int64_t n) {
    char digits[21];
    return ol_str_chain_next(a, ol_str_from_static(digits, ol_format_int(n, digits)));
}

/* Throws "<what>INDEX out of bounds (len LEN)", the machine's words. */
static inline void ol_throw_out_of_bounds(const char* what, size_t what_len, int64_t index, int64_t len) {
    char digits[21];
    ol_text_t t = ol_text_begin();
    ol_text_put(&t, what, what_len);
    ol_text_put(&t, digits, ol_format_int(index, digits));
    ol_text_put(&t, " out of bounds (len ", 20);
    ol_text_put(&t, digits, ol_format_int(len, digits));
    ol_text_putc(&t, ')');
    ol_throw(ol_text_done(&t));
}

/* The index-th character of `s` as a text; characters are counted. */
static inline ol_string_t ol_str_index(ol_string_t s, int64_t index) {
    int64_t n = 0;
    for (size_t pos = 0, next; pos < s.len; pos = next, n++) {
        next = ol_str_next_char(s, pos);
        if (n == index) return ol_str_slice_bytes(s, pos, next);
    }
    ol_throw_out_of_bounds("String index ", 13, index, n);
    return s;
}

/* --- Orlith Freestanding Array Support --- */
typedef struct {
    int64_t* data;
    size_t len;
} ol_array_t;

static inline int64_t ol_fn_len(ol_array_t a) { return (int64_t)a.len; }

static inline ol_array_t ol_array_of(size_t len) {
    ol_array_t a;
    if (len > sizeof ol_heap / sizeof(int64_t)) ol_out_of_memory();
    a.data = (int64_t*)ol_alloc_slots(len * sizeof(int64_t));
    a.len = len;
    return a;
}

/* A list literal's values, copied out of the statement that wrote them. */
static inline ol_array_t ol_array_literal(const int64_t* values, size_t len) {
    ol_array_t a = ol_array_of(len);
    for (size_t i = 0; i < len; i++) a.data[i] = values[i];
    return a;
}

static inline ol_array_t ol_fn_array_new(int64_t len, int64_t value) {
    ol_array_t a = ol_array_of(len > 0 ? (size_t)len : 0);
    for (size_t i = 0; i < a.len; i++) a.data[i] = value;
    return a;
}

/* Checked slot access of a list: a bad index is thrown. */
static inline int64_t* ol_array_slot(ol_array_t a, int64_t index) {
    if (index < 0 || (uint64_t)index >= a.len) ol_throw_out_of_bounds("Index ", 6, index, (int64_t)a.len);
    return &a.data[index];
}

static inline int64_t ol_array_get(ol_array_t a, int64_t index) { return *ol_array_slot(a, index); }
static inline void ol_array_set(ol_array_t a, int64_t index, int64_t value) { *ol_array_slot(a, index) = value; }

static inline ol_array_t ol_fn_range(int64_t start, int64_t end, int64_t step) {
    uint64_t count = ol_range_count(start, end, step);
    if (count > sizeof ol_heap) ol_out_of_memory();
    ol_array_t a = ol_array_of((size_t)count);
    for (size_t i = 0; i < a.len; i++) a.data[i] = ol_range_at(start, step, i);
    return a;
}

/* A text as a list slot: the address of its own copy of the header. */
static inline int64_t ol_str_box(ol_string_t s) {
    ol_string_t* p = (ol_string_t*)ol_alloc_slots(sizeof(ol_string_t));
    *p = s;
    return (int64_t)(uintptr_t)p;
}

static inline ol_string_t ol_str_unbox(int64_t slot) {
    const ol_string_t* p = (const ol_string_t*)(uintptr_t)slot;
    return p != NULL ? *p : ol_str_lit("");
}

/* A local list of texts whose slots may hold texts of the list's own (made
   for it, which nothing else holds: the compiler proves it), with marks per
   slot beside it: OL_MARK_TEXT when the slot's text is the list's own,
   OL_MARK_BOX when the box the slot points to is (made for that slot
   alone, and filled again by the next store). A store gives back the old
   text if it was the list's own and is not the new one's block; the block
   that made the list gives back what is still marked as it ends. */
#define OL_MARK_TEXT 1u
#define OL_MARK_BOX 2u

static inline unsigned char* ol_text_marks(ol_array_t a) {
    unsigned char* marks = (unsigned char*)(ol_pool_give_out(a.len) + 1);
    for (size_t i = 0; i < a.len; i++) marks[i] = 0;
    return marks;
}

static inline void ol_array_set_owned(ol_array_t a, unsigned char* marks, int64_t index, ol_string_t value, bool own) {
    int64_t* slot = ol_array_slot(a, index);
    ol_string_t* box = (ol_string_t*)(uintptr_t)*slot;
    ol_string_t old = ol_str_unbox(*slot);
    if ((marks[index] & OL_MARK_BOX) == 0) {
        box = (ol_string_t*)(ol_pool_give_out(sizeof(ol_string_t)) + 1);
        *slot = (int64_t)(uintptr_t)box;
    }
    *box = value;
    if ((marks[index] & OL_MARK_TEXT) != 0 && old.block != value.block) ol_str_drop(old);
    marks[index] = (unsigned char)(OL_MARK_BOX | (own ? OL_MARK_TEXT : 0u));
}

static inline void ol_pool_give_back_box(int64_t slot) {
    ol_pool_give_back((ol_pool_block_t*)(uintptr_t)slot - 1);
}

/* A store of a value that is not a text (a list of texts typed otherwise). */
static inline void ol_array_set_unowned(ol_array_t a, unsigned char* marks, int64_t index, int64_t value) {
    int64_t* slot = ol_array_slot(a, index);
    int64_t old = *slot;
    *slot = value;
    if ((marks[index] & OL_MARK_TEXT) != 0) ol_str_drop(ol_str_unbox(old));
    if ((marks[index] & OL_MARK_BOX) != 0) ol_pool_give_back_box(old);
    marks[index] = 0;
}

static inline void ol_give_back_marked(ol_array_t a, unsigned char* marks) {
    for (size_t i = 0; i < a.len; i++) {
        if ((marks[i] & OL_MARK_TEXT) != 0) ol_str_drop(ol_str_unbox(a.data[i]));
        if ((marks[i] & OL_MARK_BOX) != 0) ol_pool_give_back_box(a.data[i]);
    }
    ol_pool_give_back((ol_pool_block_t*)marks - 1);
}

/* Every slot holds the same boxed text (texts never change in place). */
static inline ol_array_t ol_fn_array_new_str(int64_t len, ol_string_t value) {
    ol_array_t a = ol_array_of(len > 0 ? (size_t)len : 0);
    int64_t slot = a.len > 0 ? ol_str_box(value) : 0;
    for (size_t i = 0; i < a.len; i++) a.data[i] = slot;
    return a;
}
