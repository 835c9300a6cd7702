/* Ten million iterations of an integer loop: the C twin of loop.ol. */
#include <stdint.h>
#include <stdio.h>

int main(void) {
    int64_t sum = 0;
    int64_t i = 0;
    while (i < 10000000) {
        sum = sum + i % 7;
        i = i + 1;
    }
    printf("%lld\n", (long long)sum);
    return 0;
}
