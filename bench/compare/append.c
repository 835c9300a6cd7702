/* Appending one byte at a time: the C twin of append.ol, a buffer that
   doubles when full, as a C programmer builds a text. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    size_t len = 0, cap = 16;
    char* s = malloc(cap);
    int64_t i = 0;
    while (i < 1000000) {
        if (len + 2 > cap) {
            cap *= 2;
            s = realloc(s, cap);
        }
        s[len++] = 'x';
        s[len] = '\0';
        i = i + 1;
    }
    printf("%zu\n", len);
    return 0;
}
