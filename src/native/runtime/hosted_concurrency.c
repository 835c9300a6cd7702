
/* --- Concurrency & Channel Primitives (Phase 15) --- */
/* The function's name is held whole after the record, so that a name of
   any length finds its function. */
typedef struct {
    int64_t arg;
    bool has_arg;
    char func_name[];
} ol_thread_args_t;

/* Ids come from counters that several threads may advance at once; they
   count from 1 and are never reused. */
static inline int64_t ol_next_id(volatile int64_t* counter) {
#if defined(_MSC_VER)
    return (int64_t)InterlockedIncrement64((volatile LONG64*)counter);
#else
    return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
#endif
}

/* Pointer slots read and written by several threads at once. */
static inline void* ol_atomic_load_ptr(void* volatile* at) {
#if defined(_MSC_VER)
    return InterlockedCompareExchangePointer(at, NULL, NULL);
#else
    return __atomic_load_n(at, __ATOMIC_ACQUIRE);
#endif
}

static inline void ol_atomic_store_ptr(void* volatile* at, void* value) {
#if defined(_MSC_VER)
    InterlockedExchangePointer(at, value);
#else
    __atomic_store_n(at, value, __ATOMIC_RELEASE);
#endif
}

static inline void* ol_atomic_swap_ptr(void* volatile* at, void* value) {
#if defined(_MSC_VER)
    return InterlockedExchangePointer(at, value);
#else
    return __atomic_exchange_n(at, value, __ATOMIC_ACQ_REL);
#endif
}

/* True when *at held `expected` and now holds `value`. */
static inline bool ol_atomic_claim_ptr(void* volatile* at, void* expected, void* value) {
#if defined(_MSC_VER)
    return InterlockedCompareExchangePointer(at, value, expected) == expected;
#else
    return __atomic_compare_exchange_n(at, &expected, value, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
#endif
}

/* A table from ids to pointers that grows without ever moving a slot: block
   k holds OL_ID_FIRST_BLOCK << k slots, so id n lives in the block named by
   the highest bit of n + OL_ID_FIRST_BLOCK. A lookup reads two pointers and
   takes no lock, whatever other threads add meanwhile; a new block is
   published by one compare-and-swap (a thread that loses the race frees its
   own and takes the winner's). Blocks live as long as the process, and the
   collector scans them for the records they point to. */
#define OL_ID_FIRST_BLOCK_BITS 8
#define OL_ID_FIRST_BLOCK ((uint64_t)1 << OL_ID_FIRST_BLOCK_BITS)
#define OL_ID_BLOCKS (64 - OL_ID_FIRST_BLOCK_BITS)

typedef struct {
    void* volatile blocks[OL_ID_BLOCKS];
} ol_id_table_t;

static inline int ol_highest_bit(uint64_t n) {
#if defined(_MSC_VER)
    unsigned long at;
    _BitScanReverse64(&at, n);
    return (int)at;
#else
    return 63 - __builtin_clzll(n);
#endif
}

/* The slot of an id, or NULL for an id below 1 or one whose block does not
   exist yet; `grow` makes the block (NULL when memory runs out, or for an id
   past what the platform can address). */
static inline void* volatile* ol_id_slot(ol_id_table_t* table, int64_t id, bool grow) {
    if (id < 1) return NULL;
    uint64_t n = (uint64_t)id + OL_ID_FIRST_BLOCK;
    int bit = ol_highest_bit(n);
    if (bit >= (int)(sizeof(size_t) * 8)) return NULL;
    int block = bit - OL_ID_FIRST_BLOCK_BITS;
    void* volatile* slots = (void* volatile*)ol_atomic_load_ptr(&table->blocks[block]);
    if (slots == NULL) {
        if (!grow) return NULL;
        if (((size_t)1 << bit) > SIZE_MAX / sizeof(void*)) return NULL;
        void** fresh = (void**)ol_alloc(((size_t)1 << bit) * sizeof(void*));
        if (ol_atomic_claim_ptr(&table->blocks[block], NULL, fresh)) {
            slots = (void* volatile*)fresh;
        } else {
            ol_free(fresh);
            slots = (void* volatile*)ol_atomic_load_ptr(&table->blocks[block]);
        }
    }
    return &slots[n - ((uint64_t)1 << bit)];
}

/* What an id's slot holds, or NULL. */
static inline void* ol_id_lookup(ol_id_table_t* table, int64_t id) {
    void* volatile* slot = ol_id_slot(table, id, false);
    return slot != NULL ? ol_atomic_load_ptr(slot) : NULL;
}

/* A started thread until its join. */
typedef struct {
#ifdef _WIN32
    HANDLE handle;
#else
    pthread_t handle;
#endif
} ol_native_thread_t;

#ifdef _WIN32
static DWORD WINAPI ol_thread_trampoline(LPVOID lpParam);
#else
static void* ol_thread_trampoline(void* arg);
#endif
static ol_id_table_t ol_native_threads;
static volatile int64_t ol_native_thread_count = 0;

/* What the slot of a thread that the system did not start holds: its join
   gives -1 at once, as for a thread whose function failed. */
static ol_native_thread_t ol_thread_not_started;

static inline void ol_thread_failed(const char* name, ol_string_t msg);

/* A thread the system did not start is reported as a failed thread is, with
   the system's reason. */
static inline void ol_thread_not_started_report(const char* name, const char* reason) {
    char msg[320];
    snprintf(msg, sizeof msg, "Cannot start thread: %s", reason);
    ol_thread_failed(name != NULL ? name : "", ol_str_make(msg, strlen(msg)));
}

/* The id is taken and its slot made before the thread starts, so a started
   thread always has a place to wait for its join; a thread that cannot be
   started is reported, and its id joins as -1. */
static inline int64_t ol_fn_thread_spawn_impl(const char* name, int64_t arg, bool has_arg) {
    size_t len = name != NULL ? strlen(name) : 0;
    ol_thread_args_t* targs = (ol_thread_args_t*)ol_alloc_bytes(sizeof(ol_thread_args_t) + len + 1);
    ol_native_thread_t* thread = (ol_native_thread_t*)ol_alloc(sizeof(ol_native_thread_t));
    int64_t id = ol_next_id(&ol_native_thread_count);
    void* volatile* slot = ol_id_slot(&ol_native_threads, id, true);
    if (slot == NULL) {
        ol_free(targs);
        ol_free(thread);
        ol_thread_not_started_report(name, "Out of memory");
        return id;
    }
    memset(targs, 0, sizeof *targs);
    if (len > 0) memcpy(targs->func_name, name, len);
    targs->func_name[len] = '\0';
    targs->arg = arg;
    targs->has_arg = has_arg;
    /* Texts are claimed by compare-and-swap from here on (see
       `ol_threads_started`): set before the first thread exists. */
    if (!ol_threads_started) ol_threads_started = 1;
#ifdef _WIN32
    thread->handle = CreateThread(NULL, 0, ol_thread_trampoline, targs, 0, NULL);
    char reason[256] = "";
    if (thread->handle == NULL) {
        DWORD error = GetLastError();
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                                      reason, sizeof reason, NULL);
        /* The system's text ends with a line break. */
        while (length > 0 && (reason[length - 1] == '\n' || reason[length - 1] == '\r' || reason[length - 1] == ' ')) {
            reason[--length] = '\0';
        }
        if (length == 0) snprintf(reason, sizeof reason, "system error %lu", (unsigned long)error);
    }
    bool started = thread->handle != NULL;
#else
    int refused = pthread_create(&thread->handle, NULL, ol_thread_trampoline, targs);
    const char* reason = refused != 0 ? strerror(refused) : "";
    bool started = refused == 0;
#endif
    if (!started) {
        ol_free(targs);
        ol_free(thread);
        ol_thread_not_started_report(name, reason);
        ol_atomic_store_ptr(slot, &ol_thread_not_started);
        return id;
    }
    ol_atomic_store_ptr(slot, thread);
    return id;
}

/* A thread whose function failed: the trampoline caught the failure in the
   thread's own try frame, and this writes "Thread error in 'NAME': MESSAGE"
   as one write, so that lines of threads failing at once stay whole. The
   thread's result is then -1 and the program goes on. */
static inline void ol_thread_failed(const char* name, ol_string_t msg) {
    ol_buf_t line = {NULL, 0, 0};
    ol_buf_put(&line, "Thread error in '", 17);
    ol_buf_put(&line, name, strlen(name));
    ol_buf_put(&line, "': ", 3);
    ol_buf_put(&line, msg.data, msg.len);
    ol_buf_putc(&line, '\n');
    fflush(stdout);
    fwrite(line.data, 1, line.len, stderr);
    fflush(stderr);
    ol_free(line.data);
}

/* The join takes the thread out of its slot before waiting, so of two joins
   of one id one gets the result and the other 0, as does an id never given. */
static inline int64_t ol_fn_thread_join(int64_t id) {
    void* volatile* slot = ol_id_slot(&ol_native_threads, id, false);
    ol_native_thread_t* thread = slot != NULL ? (ol_native_thread_t*)ol_atomic_swap_ptr(slot, NULL) : NULL;
    if (thread == NULL) return 0;
    if (thread == &ol_thread_not_started) return -1;
#ifdef _WIN32
    DWORD code = 0;
    WaitForSingleObject(thread->handle, INFINITE);
    GetExitCodeThread(thread->handle, &code);
    CloseHandle(thread->handle);
    ol_free(thread);
    return (int64_t)(int32_t)code;
#else
    void* result = NULL;
    pthread_join(thread->handle, &result);
    ol_free(thread);
    return (int64_t)(intptr_t)result;
#endif
}

typedef enum {
    OL_CHAN_MSG_NONE = 0,
    OL_CHAN_MSG_INT = 1,
    OL_CHAN_MSG_STR = 2,
    OL_CHAN_MSG_BOOL = 3
} ol_chan_msg_type_t;

/* A text travels whole: the bytes of a string never change, so the message
   holds the sender's string itself (and keeps it from the collector). */
typedef struct {
    ol_chan_msg_type_t type;
    bool bool_val;
    int64_t int_val;
    ol_string_t str_val;
} ol_chan_msg_t;

/* A channel's queue is a list of blocks of messages that grows by a block
   when its last is full, so a send is refused only by a closed channel, and
   no message is ever moved. The first block is small and each new one holds
   twice as many as the last, up to OL_CHAN_BLOCK: a channel that carries a
   message or two costs little. A block the receivers have emptied is kept
   as the next one to fill, or given back when one is kept already, so a
   queue gives back what it held as it drains, and one that senders and
   receivers keep short allocates nothing; a closed channel gives back its
   last blocks once it is drained. */
#define OL_CHAN_FIRST_BLOCK 4
#define OL_CHAN_BLOCK 256

typedef struct ol_chan_block {
    struct ol_chan_block* next;
    size_t cap;
    ol_chan_msg_t messages[];
} ol_chan_block_t;

typedef struct {
    ol_chan_block_t* first; /* receives take from here, at `head` */
    ol_chan_block_t* last;  /* sends put here, at `tail` */
    ol_chan_block_t* spare;
    size_t head;
    size_t tail;
    size_t count;
    bool closed;
#ifdef _WIN32
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE cond;
#else
    pthread_mutex_t lock;
    pthread_cond_t cond;
#endif
} ol_native_channel_t;

static ol_id_table_t ol_channels;
static volatile int64_t ol_channel_count = 0;

#ifdef _WIN32
#define ol_chan_lock(c) EnterCriticalSection(&(c)->lock)
#define ol_chan_unlock(c) LeaveCriticalSection(&(c)->lock)
#define ol_chan_wait(c) SleepConditionVariableCS(&(c)->cond, &(c)->lock, INFINITE)
#define ol_chan_wake_one(c) WakeConditionVariable(&(c)->cond)
#define ol_chan_wake_all(c) WakeAllConditionVariable(&(c)->cond)
#else
#define ol_chan_lock(c) pthread_mutex_lock(&(c)->lock)
#define ol_chan_unlock(c) pthread_mutex_unlock(&(c)->lock)
#define ol_chan_wait(c) pthread_cond_wait(&(c)->cond, &(c)->lock)
#define ol_chan_wake_one(c) pthread_cond_signal(&(c)->cond)
#define ol_chan_wake_all(c) pthread_cond_broadcast(&(c)->cond)
#endif

static inline int64_t ol_fn_channel_new(void) {
    ol_native_channel_t* c = (ol_native_channel_t*)ol_alloc(sizeof(ol_native_channel_t));
    int64_t id = ol_next_id(&ol_channel_count);
    void* volatile* slot = ol_id_slot(&ol_channels, id, true);
    if (slot == NULL) {
        ol_free(c);
        return -1;
    }
#ifdef _WIN32
    InitializeCriticalSection(&c->lock);
    InitializeConditionVariable(&c->cond);
#else
    pthread_mutex_init(&c->lock, NULL);
    pthread_cond_init(&c->cond, NULL);
#endif
    ol_atomic_store_ptr(slot, c);
    return id;
}

static inline ol_native_channel_t* ol_channel_lookup(int64_t id) {
    return (ol_native_channel_t*)ol_id_lookup(&ol_channels, id);
}

/* Adds an empty block after the last one. */
static inline void ol_channel_grow(ol_native_channel_t* c) {
    ol_chan_block_t* block = c->spare;
    if (block != NULL) {
        c->spare = NULL;
    } else {
        size_t cap = c->last == NULL ? OL_CHAN_FIRST_BLOCK : c->last->cap * 2;
        if (cap > OL_CHAN_BLOCK) cap = OL_CHAN_BLOCK;
        block = (ol_chan_block_t*)ol_alloc(sizeof(ol_chan_block_t) + cap * sizeof(ol_chan_msg_t));
        block->cap = cap;
    }
    block->next = NULL;
    if (c->last != NULL) {
        c->last->next = block;
    } else {
        c->first = block;
    }
    c->last = block;
    c->tail = 0;
}

/* A closed channel whose last message was taken gives its blocks back. */
static inline void ol_channel_release(ol_native_channel_t* c) {
    while (c->first != NULL) {
        ol_chan_block_t* next = c->first->next;
        ol_free(c->first);
        c->first = next;
    }
    c->last = NULL;
    if (c->spare != NULL) ol_free(c->spare);
    c->spare = NULL;
    c->head = 0;
    c->tail = 0;
}

static inline bool ol_channel_send(int64_t id, const ol_chan_msg_t* msg) {
    ol_native_channel_t* c = ol_channel_lookup(id);
    if (c == NULL) return false;
    ol_chan_lock(c);
    if (c->closed) {
        ol_chan_unlock(c);
        return false;
    }
    if (c->last == NULL || c->tail == c->last->cap) ol_channel_grow(c);
    c->last->messages[c->tail++] = *msg;
    c->count++;
    ol_chan_wake_one(c);
    ol_chan_unlock(c);
    return true;
}

static inline bool ol_fn_channel_send_int(int64_t id, int64_t value) {
    ol_chan_msg_t msg;
    memset(&msg, 0, sizeof msg);
    msg.type = OL_CHAN_MSG_INT;
    msg.int_val = value;
    return ol_channel_send(id, &msg);
}

static inline bool ol_fn_channel_send_string(int64_t id, ol_string_t text) {
    ol_chan_msg_t msg;
    memset(&msg, 0, sizeof msg);
    msg.type = OL_CHAN_MSG_STR;
    if (text.data != NULL) msg.str_val = text;
    return ol_channel_send(id, &msg);
}

static inline bool ol_fn_channel_send_bool(int64_t id, bool value) {
    ol_chan_msg_t msg;
    memset(&msg, 0, sizeof msg);
    msg.type = OL_CHAN_MSG_BOOL;
    msg.bool_val = value;
    return ol_channel_send(id, &msg);
}

/* Waits for the next message; false when the channel is unusable, or closed and drained. */
static inline bool ol_channel_recv(int64_t id, ol_chan_msg_t* out) {
    ol_native_channel_t* c = ol_channel_lookup(id);
    if (c == NULL) return false;
    ol_chan_lock(c);
    while (c->count == 0 && !c->closed) ol_chan_wait(c);
    if (c->count == 0) {
        ol_chan_unlock(c);
        return false;
    }
    *out = c->first->messages[c->head];
    /* The slot holds no copy of the message for the collector to keep. */
    memset(&c->first->messages[c->head], 0, sizeof(ol_chan_msg_t));
    c->head++;
    c->count--;
    if (c->count == 0 && c->closed) {
        ol_channel_release(c);
    } else if (c->count == 0) {
        /* The one block left is empty: fill it again from its start. */
        c->head = 0;
        c->tail = 0;
    } else if (c->head == c->first->cap) {
        ol_chan_block_t* done = c->first;
        c->first = done->next;
        c->head = 0;
        if (c->spare == NULL) {
            c->spare = done;
        } else {
            ol_free(done);
        }
    }
    ol_chan_unlock(c);
    return true;
}

static inline int64_t ol_fn_channel_recv_int(int64_t id) {
    ol_chan_msg_t msg;
    return ol_channel_recv(id, &msg) ? msg.int_val : 0;
}

static inline ol_string_t ol_fn_channel_recv_string(int64_t id) {
    ol_chan_msg_t msg;
    if (!ol_channel_recv(id, &msg) || msg.str_val.data == NULL) return ol_str_empty();
    return msg.str_val;
}

static inline bool ol_fn_channel_recv_bool(int64_t id) {
    ol_chan_msg_t msg;
    return ol_channel_recv(id, &msg) ? msg.bool_val : false;
}

static inline void ol_fn_channel_close(int64_t id) {
    ol_native_channel_t* c = ol_channel_lookup(id);
    if (c == NULL) return;
    ol_chan_lock(c);
    c->closed = true;
    if (c->count == 0) ol_channel_release(c);
    ol_chan_wake_all(c);
    ol_chan_unlock(c);
}

/* --- Networking Layer Builtins (Phase 11) --- */
/* A socket call with a time-out is not restarted after a signal, and the
   collector stops the program's threads by signals while it marks: such a
   call is made again when a signal cut it short. */
#define OL_RETRY_INTERRUPTED(result, call, failed) \
    do {                                           \
        errno = 0;                                 \
        (result) = (call);                         \
    } while ((result) == (failed) && errno == EINTR)
#ifdef MSG_NOSIGNAL
#define OL_SEND_FLAGS MSG_NOSIGNAL
#else
#define OL_SEND_FLAGS 0
#endif

static inline void ol_socket_set_timeout(SOCKET s, int option) {
#ifdef _WIN32
    DWORD ms = 5000;
    setsockopt(s, SOL_SOCKET, option, (const char*)&ms, sizeof ms);
#else
    struct timeval tv;
    tv.tv_sec = 5;
    tv.tv_usec = 0;
    setsockopt(s, SOL_SOCKET, option, (const char*)&tv, sizeof tv);
#endif
}

static inline void ol_socket_set_timeouts(SOCKET s) {
    ol_socket_set_timeout(s, SO_RCVTIMEO);
    ol_socket_set_timeout(s, SO_SNDTIMEO);
}

static inline int64_t ol_fn_net_tcp_connect(ol_string_t host, int64_t port) {
    struct addrinfo hints, *res = NULL;
    char port_text[32];
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    snprintf(port_text, sizeof port_text, "%lld", (long long)port);
    const char* name = ol_str_path(host);
    if (host.data == NULL || name == NULL || getaddrinfo(name, port_text, &hints, &res) != 0 || res == NULL) return -1;
    SOCKET s = socket(res->ai_family, res->ai_socktype, res->ai_protocol);
    if (s == INVALID_SOCKET) {
        freeaddrinfo(res);
        return -1;
    }
    ol_socket_set_timeouts(s);
    if (connect(s, res->ai_addr, (socklen_t)res->ai_addrlen) == SOCKET_ERROR) {
        ol_close_socket(s);
        freeaddrinfo(res);
        return -1;
    }
    freeaddrinfo(res);
    return (int64_t)s;
}

static inline int64_t ol_fn_net_tcp_listen(int64_t port) {
    struct sockaddr_in addr;
    int yes = 1;
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return -1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, (const char*)&yes, sizeof yes);
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons((unsigned short)port);
    if (bind(s, (struct sockaddr*)&addr, sizeof addr) == SOCKET_ERROR || listen(s, 128) == SOCKET_ERROR) {
        ol_close_socket(s);
        return -1;
    }
    return (int64_t)s;
}

static inline int64_t ol_fn_net_tcp_accept(int64_t server) {
    if (server < 0) return -1;
    SOCKET c;
    OL_RETRY_INTERRUPTED(c, accept((SOCKET)server, NULL, NULL), INVALID_SOCKET);
    if (c == INVALID_SOCKET) return -1;
    ol_socket_set_timeouts(c);
    return (int64_t)c;
}

static inline int64_t ol_fn_net_send(int64_t fd, ol_string_t data) {
    if (fd < 0) return -1;
    int64_t sent;
    OL_RETRY_INTERRUPTED(sent, (int64_t)send((SOCKET)fd, data.data != NULL ? data.data : "", (int)data.len, OL_SEND_FLAGS), -1);
    return sent;
}

static inline ol_string_t ol_fn_net_recv(int64_t fd, int64_t max) {
    if (fd < 0 || max <= 0) return ol_str_empty();
    if (max > 65536) max = 65536;
    char* buf = (char*)ol_alloc_bytes((size_t)max);
    int got;
    OL_RETRY_INTERRUPTED(got, (int)recv((SOCKET)fd, buf, (int)max, 0), -1);
    ol_string_t s = got > 0 ? ol_str_from_outside(ol_str_from_bytes(buf, (size_t)got)) : ol_str_empty();
    ol_free(buf);
    return s;
}

static inline void ol_fn_net_close(int64_t fd) {
    if (fd >= 0) ol_close_socket((SOCKET)fd);
}

static inline int64_t ol_fn_net_udp_bind(int64_t port) {
    struct sockaddr_in addr;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return -1;
    ol_socket_set_timeout(s, SO_RCVTIMEO);
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons((unsigned short)port);
    if (bind(s, (struct sockaddr*)&addr, sizeof addr) == SOCKET_ERROR) {
        ol_close_socket(s);
        return -1;
    }
    return (int64_t)s;
}

static inline int64_t ol_fn_net_udp_send_to(int64_t fd, ol_string_t host, int64_t port, ol_string_t data) {
    struct addrinfo hints, *res = NULL;
    char port_text[32];
    if (fd < 0 || host.data == NULL) return -1;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    snprintf(port_text, sizeof port_text, "%lld", (long long)port);
    const char* name = ol_str_path(host);
    if (name == NULL || getaddrinfo(name, port_text, &hints, &res) != 0 || res == NULL) return -1;
    int64_t sent = (int64_t)sendto((SOCKET)fd, data.data != NULL ? data.data : "", (int)data.len, 0, res->ai_addr,
                                   (socklen_t)res->ai_addrlen);
    freeaddrinfo(res);
    return sent;
}

static inline ol_tuple_str_str_int_t ol_fn_net_udp_recv_from(int64_t fd, int64_t max) {
    ol_tuple_str_str_int_t result;
    struct sockaddr_in from;
    socklen_t from_len = sizeof from;
    char host[64];
    result._f0 = ol_str_empty();
    result._f1 = ol_str_empty();
    result._f2 = -1;
    if (fd < 0 || max <= 0) return result;
    if (max > 65536) max = 65536;
    char* buf = (char*)ol_alloc_bytes((size_t)max);
    memset(&from, 0, sizeof from);
    int got;
    OL_RETRY_INTERRUPTED(got, (int)recvfrom((SOCKET)fd, buf, (int)max, 0, (struct sockaddr*)&from, &from_len), -1);
    if (got <= 0 || inet_ntop(AF_INET, &from.sin_addr, host, sizeof host) == NULL) {
        ol_free(buf);
        return result;
    }
    result._f0 = ol_str_from_outside(ol_str_from_bytes(buf, (size_t)got));
    result._f1 = ol_str_from_literal(host);
    result._f2 = (int64_t)ntohs(from.sin_port);
    ol_free(buf);
    return result;
}

/* The largest answer net_http_get keeps, as on the other engines: a peer
   that sends more (or never stops) gives the empty string instead of
   filling memory. */
#define OL_HTTP_MAX_RESPONSE ((size_t)256 << 20)

/* A URL's port as the other engines read it: an optional "+" and decimal
   digits up to 65535; anything else is port 80. */
static inline int64_t ol_http_port(const char* text, size_t len) {
    uint32_t value = 0;
    if (len > 0 && text[0] == '+') text++, len--;
    if (len == 0) return 80;
    for (size_t i = 0; i < len; i++) {
        if (text[i] < '0' || text[i] > '9') return 80;
        value = value * 10 + (uint32_t)(text[i] - '0');
        if (value > 65535) return 80;
    }
    return (int64_t)value;
}

/* Plain HTTP/1.1 GET; the body of the answer, every byte of it, or the empty
   string. The URL, its host and its path may be of any length. */
static inline ol_string_t ol_fn_net_http_get(ol_string_t url) {
    int64_t port = 80;
    size_t url_len = url.data != NULL ? url.len : 0;
    const char* rest = url.data;
    if (url.data == NULL || memchr(rest, '\r', url_len) != NULL || memchr(rest, '\n', url_len) != NULL)
        return ol_str_empty();
    if (url_len >= 7 && memcmp(rest, "http://", 7) == 0) rest += 7, url_len -= 7;
    const char* slash = (const char*)memchr(rest, '/', url_len);
    size_t host_len = slash != NULL ? (size_t)(slash - rest) : url_len;
    const char* colon = (const char*)memchr(rest, ':', host_len);
    if (colon != NULL) {
        port = ol_http_port(colon + 1, host_len - (size_t)(colon + 1 - rest));
        host_len = (size_t)(colon - rest);
    }
    ol_string_t host = ol_str_from_bytes(rest, host_len);
    ol_buf_t request = {NULL, 0, 0};
    ol_buf_put(&request, "GET ", 4);
    if (slash != NULL) {
        ol_buf_put(&request, slash, url_len - (size_t)(slash - rest));
    } else {
        ol_buf_putc(&request, '/');
    }
    ol_buf_put(&request, " HTTP/1.1\r\nHost: ", 17);
    ol_buf_put(&request, host.data, host.len);
    ol_buf_put(&request, "\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n", 47);
    int64_t fd = ol_fn_net_tcp_connect(host, port);
    if (fd < 0) {
        ol_free(request.data);
        return ol_str_empty();
    }
    /* The whole request, however many sends it takes. */
    size_t sent = 0;
    while (sent < request.len) {
        size_t part = request.len - sent < 65536 ? request.len - sent : 65536;
        int n;
        OL_RETRY_INTERRUPTED(n, (int)send((SOCKET)fd, request.data + sent, (int)part, OL_SEND_FLAGS), -1);
        if (n <= 0) break;
        sent += (size_t)n;
    }
    ol_free(request.data);
    if (sent < request.len) {
        ol_close_socket((SOCKET)fd);
        return ol_str_empty();
    }
    size_t cap = 8192, len = 0;
    char* buf = (char*)ol_alloc_bytes(cap);
    for (;;) {
        if (cap - len <= 4096) {
            buf = (char*)ol_realloc_bytes(buf, cap * 2);
            cap *= 2;
        }
        int got;
        OL_RETRY_INTERRUPTED(got, (int)recv((SOCKET)fd, buf + len, 4096, 0), -1);
        if (got <= 0) break;
        len += (size_t)got;
        if (len > OL_HTTP_MAX_RESPONSE) break;
    }
    ol_close_socket((SOCKET)fd);
    if (len > OL_HTTP_MAX_RESPONSE) {
        ol_free(buf);
        return ol_str_empty();
    }
    const ol_string_t answer = ol_str_make(buf, len);
    int64_t at = ol_str_find(answer, ol_str_lit("\r\n\r\n"), 0);
    size_t body = 0;
    if (at >= 0) {
        body = (size_t)at + 4;
    } else if ((at = ol_str_find(answer, ol_str_lit("\n\n"), 0)) >= 0) {
        body = (size_t)at + 2;
    }
    ol_string_t result = ol_str_from_outside(ol_str_from_bytes(buf + body, len - body));
    ol_free(buf);
    return result;
}
