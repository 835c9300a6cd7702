/* Map removal: the C twin of map_remove.ol, two hash tables as a C
   programmer writes them (open addressing, linear probing, a tombstone for
   each removed key, grown at half full), one of integers and one of flags,
   filled, read, then half the keys of each removed. */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* GONE marks a removed key's slot; find walks past it like a FULL slot, so keys placed beyond it
   stay reachable, but put never refills it. */
enum { EMPTY, FULL, GONE };

typedef struct {
    int64_t* keys;
    int64_t* vals;
    unsigned char* state;
    /* mask is the slot count minus one, so sizes are powers of two; used counts FULL and GONE
       slots since the last grow, len only FULL ones. */
    size_t mask, used, len;
} table_t;

static uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

static void init(table_t* t, size_t size) {
    t->keys = calloc(size, sizeof(int64_t));
    t->vals = calloc(size, sizeof(int64_t));
    t->state = calloc(size, 1);
    t->mask = size - 1;
    t->used = t->len = 0;
}

static size_t find(const table_t* t, int64_t key) {
    /* Stops at the key's FULL slot or at the first EMPTY one; an EMPTY slot always exists because
       used, which includes GONE slots, stays at or below half the slots. */
    size_t s = mix((uint64_t)key) & t->mask;
    while (t->state[s] != EMPTY && !(t->state[s] == FULL && t->keys[s] == key)) s = (s + 1) & t->mask;
    return s;
}

static void put(table_t* t, int64_t key, int64_t val);

static void grow(table_t* t) {
    /* The copy keeps the old arrays for reinsertion and freeing after init replaces t's pointers. */
    table_t old = *t;
    init(t, (old.mask + 1) * 2);
    for (size_t s = 0; s <= old.mask; s++) {
        if (old.state[s] == FULL) put(t, old.keys[s], old.vals[s]);
    }
    free(old.keys);
    free(old.vals);
    free(old.state);
}

static void put(table_t* t, int64_t key, int64_t val) {
    size_t s = find(t, key);
    if (t->state[s] == FULL) {
        t->vals[s] = val;
        return;
    }
    t->keys[s] = key;
    t->vals[s] = val;
    t->state[s] = FULL;
    t->used++;
    t->len++;
    /* From 16 slots, the ninth new key makes used 9, and 18 > 16 doubles the table to 32. */
    if (t->used * 2 > t->mask + 1) grow(t);
}

static int64_t get(const table_t* t, int64_t key) {
    size_t s = find(t, key);
    return t->state[s] == FULL ? t->vals[s] : 0;
}

static bool has(const table_t* t, int64_t key) { return t->state[find(t, key)] == FULL; }

static void del(table_t* t, int64_t key) {
    size_t s = find(t, key);
    if (t->state[s] == FULL) {
        t->state[s] = GONE;
        t->len--;
    }
}

int main(void) {
    const int64_t n = 60000;
    table_t counts, seen;
    init(&counts, 16);
    init(&seen, 16);
    for (int64_t i = 0; i < n; i++) {
        put(&counts, i * 3, i);
        put(&seen, i, i % 2 == 0);
    }
    int64_t sum = 0, evens = 0;
    for (int64_t i = 0; i < n; i++) {
        sum += get(&counts, i * 3);
        if (get(&seen, i)) evens++;
    }
    for (int64_t i = 0; i < n; i += 2) {
        del(&counts, i * 3);
        del(&seen, i + 1);
    }
    int64_t left = 0;
    for (size_t s = 0; s <= counts.mask; s++) {
        if (counts.state[s] == FULL) left += counts.keys[s];
    }
    /* Prints 1799970000 30000 30000 30000 2700000000 true false: counts keeps keys 3i for odd i,
       so key 3 stays, and seen loses key 1. */
    printf("%lld %lld %zu %zu %lld %s %s\n", (long long)sum, (long long)evens, counts.len, seen.len, (long long)left,
           has(&counts, 3) ? "true" : "false", has(&seen, 1) ? "true" : "false");
    return 0;
}
