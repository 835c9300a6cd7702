/* String building: the C twin of strings.ol. Each concatenation makes a new
   string of its own, as the program's `+` does; nothing is freed. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    char* data;
    size_t len;
} text;

static text concat(text a, text b) {
    text r;
    r.len = a.len + b.len;
    r.data = malloc(r.len + 1);
    memcpy(r.data, a.data, a.len);
    memcpy(r.data + a.len, b.data, b.len);
    r.data[r.len] = '\0';
    return r;
}

static text build_line(int64_t pieces) {
    text line = {"", 0};
    text ab = {"ab", 2};
    int64_t j = 0;
    while (j < pieces) {
        line = concat(line, ab);
        j = j + 1;
    }
    return line;
}

int main(void) {
    int64_t total = 0;
    int64_t i = 0;
    while (i < 100000) {
        text line = build_line(20);
        total = total + (int64_t)line.len;
        i = i + 1;
    }
    printf("%lld\n", (long long)total);
    return 0;
}
