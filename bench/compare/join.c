/* Joining lines: the C twin of join.ol, each line made in a buffer of its
   own and appended to a text that doubles when full, as a C programmer
   builds a text. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char* text;
static size_t len, cap;

static void put(const char* bytes, size_t n) {
    if (len + n + 1 > cap) {
        while (len + n + 1 > cap) cap = cap < 16 ? 16 : cap * 2;
        text = realloc(text, cap);
    }
    memcpy(text + len, bytes, n);
    len += n;
    text[len] = '\0';
}

int main(void) {
    char line[32];
    int64_t i = 0;
    while (i < 100000) {
        put(line, (size_t)snprintf(line, sizeof line, "line %lld\n", (long long)i));
        i = i + 1;
    }
    const char* last = "line 99999\n";
    size_t n = strlen(last);
    printf("%zu %s\n", len, len >= n && memcmp(text + len - n, last, n) == 0 ? "true" : "false");
    return 0;
}
