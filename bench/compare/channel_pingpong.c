/* Channel ping-pong: the C twin of channel_pingpong.ol. */
#include "channel_queue.h"

static channel ping, pong;

static void* ponger(void* unused) {
    (void)unused;
    int64_t count = 0;
    int64_t v = channel_recv(&ping);
    while (v != 0) {
        channel_send(&pong, v + 1);
        count = count + 1;
        v = channel_recv(&ping);
    }
    return (void*)(intptr_t)count;
}

int main(void) {
    channel_init(&ping);
    channel_init(&pong);
    pthread_t t;
    pthread_create(&t, NULL, ponger, NULL);
    int64_t v = 1;
    int64_t rounds = 0;
    while (rounds < 20000) {
        channel_send(&ping, v);
        /* Ponger adds one and this line adds another, so v goes 1, 3, 5 and ends at 40001 after
           20000 rounds. */
        v = channel_recv(&pong) + 1;
        rounds = rounds + 1;
    }
    /* Zero ends ponger's loop; the rounds never send it because v starts at 1 and only grows. */
    channel_send(&ping, 0);
    void* count = NULL;
    pthread_join(t, &count);
    printf("%lld %lld\n", (long long)v, (long long)(intptr_t)count);
    return 0;
}
