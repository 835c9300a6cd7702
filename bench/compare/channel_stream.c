/* Channel stream: the C twin of channel_stream.ol. */
#include "channel_queue.h"

static channel ch;

static void* producer(void* unused) {
    (void)unused;
    int64_t i = 1;
    while (i <= 100000) {
        channel_send(&ch, i);
        i = i + 1;
    }
    /* Closing after the last send makes the consumer's next receive give 0 once the queue is
       drained, which ends its loop; the values sent start at 1, so 0 never arrives as data. */
    channel_close(&ch);
    return (void*)(intptr_t)(i - 1);
}

int main(void) {
    channel_init(&ch);
    pthread_t t;
    pthread_create(&t, NULL, producer, NULL);
    int64_t sum = 0;
    int64_t count = 0;
    int64_t v = channel_recv(&ch);
    while (v != 0) {
        sum = sum + v;
        count = count + 1;
        v = channel_recv(&ch);
    }
    void* sent = NULL;
    pthread_join(t, &sent);
    /* Expected output: 100000, then the sum 5000050000, then the producer's 100000. */
    printf("%lld %lld %lld\n", (long long)count, (long long)sum, (long long)(intptr_t)sent);
    return 0;
}
