/* The channel of the C twins channel_pingpong.c and channel_stream.c: a
   queue of Ints in a ring that doubles when full, under one mutex, a
   condition variable waking receivers; close wakes them all and a receive
   on a closed, empty channel gives 0. What a C programmer would write for
   the job, without the id table of the language's channels. */
#include <pthread.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int64_t* ring;
    size_t capacity;
    size_t head;
    size_t count;
    bool closed;
    pthread_mutex_t lock;
    pthread_cond_t cond;
} channel;

static inline void channel_init(channel* c) {
    memset(c, 0, sizeof *c);
    pthread_mutex_init(&c->lock, NULL);
    pthread_cond_init(&c->cond, NULL);
}

static inline bool channel_send(channel* c, int64_t value) {
    pthread_mutex_lock(&c->lock);
    if (c->closed) {
        pthread_mutex_unlock(&c->lock);
        return false;
    }
    if (c->count == c->capacity) {
        size_t capacity = c->capacity != 0 ? c->capacity * 2 : 16;
        int64_t* bigger = realloc(c->ring, capacity * sizeof *bigger);
        if (bigger == NULL) abort();
        size_t wrapped = c->head + c->count > c->capacity ? c->head + c->count - c->capacity : 0;
        memcpy(bigger + c->capacity, bigger, wrapped * sizeof *bigger);
        c->ring = bigger;
        c->capacity = capacity;
    }
    c->ring[(c->head + c->count) & (c->capacity - 1)] = value;
    c->count++;
    pthread_cond_signal(&c->cond);
    pthread_mutex_unlock(&c->lock);
    return true;
}

static inline int64_t channel_recv(channel* c) {
    pthread_mutex_lock(&c->lock);
    while (c->count == 0 && !c->closed) pthread_cond_wait(&c->cond, &c->lock);
    int64_t value = 0;
    if (c->count > 0) {
        value = c->ring[c->head];
        c->head = (c->head + 1) & (c->capacity - 1);
        c->count--;
    }
    pthread_mutex_unlock(&c->lock);
    return value;
}

static inline void channel_close(channel* c) {
    pthread_mutex_lock(&c->lock);
    c->closed = true;
    pthread_cond_broadcast(&c->cond);
    pthread_mutex_unlock(&c->lock);
}
