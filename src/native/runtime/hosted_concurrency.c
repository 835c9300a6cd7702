
/* --- Concurrency & Channel Primitives (Phase 15) --- */
/* The function's name is held whole after the record, so that a name of
   any length finds its function. */
typedef struct {
    int64_t arg;
    bool has_arg;
    char func_name[];
} ol_thread_args_t;

#define OL_MAX_NATIVE_IDS 256

/* Ids come from counters that several threads may advance at once. */
static inline int64_t ol_next_id(volatile int64_t* counter) {
#if defined(_MSC_VER)
    return (int64_t)InterlockedIncrement64((volatile LONG64*)counter);
#else
    return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
#endif
}

#ifdef _WIN32
static DWORD WINAPI ol_thread_trampoline(LPVOID lpParam);
static HANDLE ol_native_threads[OL_MAX_NATIVE_IDS];
#else
static void* ol_thread_trampoline(void* arg);
static pthread_t ol_native_threads[OL_MAX_NATIVE_IDS];
#endif
static bool ol_native_thread_used[OL_MAX_NATIVE_IDS];
static volatile int64_t ol_native_thread_count = 0;

static inline int64_t ol_fn_thread_spawn_impl(const char* name, int64_t arg, bool has_arg) {
    size_t len = name != NULL ? strlen(name) : 0;
    ol_thread_args_t* targs = (ol_thread_args_t*)malloc(sizeof(ol_thread_args_t) + len + 1);
    if (targs == NULL) return -1;
    memset(targs, 0, sizeof *targs);
    if (len > 0) memcpy(targs->func_name, name, len);
    targs->func_name[len] = '\0';
    targs->arg = arg;
    targs->has_arg = has_arg;
#ifdef _WIN32
    HANDLE handle = CreateThread(NULL, 0, ol_thread_trampoline, targs, 0, NULL);
    if (handle == NULL) {
        free(targs);
        return -1;
    }
#else
    pthread_t handle;
    if (pthread_create(&handle, NULL, ol_thread_trampoline, targs) != 0) {
        free(targs);
        return -1;
    }
#endif
    int64_t id = ol_next_id(&ol_native_thread_count);
    if (id < OL_MAX_NATIVE_IDS) {
        ol_native_threads[id] = handle;
        ol_native_thread_used[id] = true;
    } else {
        /* Beyond the table nobody can join it, so it must clean up after itself. */
#ifdef _WIN32
        CloseHandle(handle);
#else
        pthread_detach(handle);
#endif
    }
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
    free(line.data);
}

static inline int64_t ol_fn_thread_join(int64_t id) {
    if (id < 1 || id >= OL_MAX_NATIVE_IDS || !ol_native_thread_used[id]) return 0;
    ol_native_thread_used[id] = false;
#ifdef _WIN32
    HANDLE handle = ol_native_threads[id];
    DWORD code = 0;
    WaitForSingleObject(handle, INFINITE);
    GetExitCodeThread(handle, &code);
    CloseHandle(handle);
    return (int64_t)(int32_t)code;
#else
    void* result = NULL;
    pthread_join(ol_native_threads[id], &result);
    return (int64_t)(intptr_t)result;
#endif
}

typedef enum {
    OL_CHAN_MSG_NONE = 0,
    OL_CHAN_MSG_INT = 1,
    OL_CHAN_MSG_STR = 2,
    OL_CHAN_MSG_BOOL = 3
} ol_chan_msg_type_t;

/* A text travels whole: strings are never freed and their bytes never
   change, so the message holds the sender's string itself. */
typedef struct {
    ol_chan_msg_type_t type;
    int64_t int_val;
    ol_string_t str_val;
    bool bool_val;
} ol_chan_msg_t;

#define OL_CHAN_CAPACITY 256

typedef struct {
    ol_chan_msg_t buffer[OL_CHAN_CAPACITY];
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

static ol_native_channel_t* ol_channels[OL_MAX_NATIVE_IDS];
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
    ol_native_channel_t* c = (ol_native_channel_t*)calloc(1, sizeof(ol_native_channel_t));
    if (c == NULL) return -1;
#ifdef _WIN32
    InitializeCriticalSection(&c->lock);
    InitializeConditionVariable(&c->cond);
#else
    pthread_mutex_init(&c->lock, NULL);
    pthread_cond_init(&c->cond, NULL);
#endif
    int64_t id = ol_next_id(&ol_channel_count);
    if (id < OL_MAX_NATIVE_IDS) {
        ol_channels[id] = c;
    } else {
        /* Beyond the table no call can reach it. */
#ifdef _WIN32
        DeleteCriticalSection(&c->lock);
#else
        pthread_mutex_destroy(&c->lock);
        pthread_cond_destroy(&c->cond);
#endif
        free(c);
    }
    return id;
}

static inline ol_native_channel_t* ol_channel_lookup(int64_t id) {
    if (id < 1 || id >= OL_MAX_NATIVE_IDS) return NULL;
    return ol_channels[id];
}

static inline bool ol_channel_send(int64_t id, const ol_chan_msg_t* msg) {
    ol_native_channel_t* c = ol_channel_lookup(id);
    if (c == NULL) return false;
    ol_chan_lock(c);
    if (c->closed || c->count >= OL_CHAN_CAPACITY) {
        ol_chan_unlock(c);
        return false;
    }
    c->buffer[c->tail] = *msg;
    c->tail = (c->tail + 1) % OL_CHAN_CAPACITY;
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
    *out = c->buffer[c->head];
    c->head = (c->head + 1) % OL_CHAN_CAPACITY;
    c->count--;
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
    ol_chan_wake_all(c);
    ol_chan_unlock(c);
}

/* --- Networking Layer Builtins (Phase 11) --- */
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
    if (host.data == NULL || getaddrinfo(ol_str_c(host), port_text, &hints, &res) != 0 || res == NULL) return -1;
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
    SOCKET c = accept((SOCKET)server, NULL, NULL);
    if (c == INVALID_SOCKET) return -1;
    ol_socket_set_timeouts(c);
    return (int64_t)c;
}

static inline int64_t ol_fn_net_send(int64_t fd, ol_string_t data) {
    if (fd < 0) return -1;
    return (int64_t)send((SOCKET)fd, data.data != NULL ? data.data : "", (int)data.len, OL_SEND_FLAGS);
}

static inline ol_string_t ol_fn_net_recv(int64_t fd, int64_t max) {
    if (fd < 0 || max <= 0) return ol_str_empty();
    if (max > 65536) max = 65536;
    char* buf = (char*)malloc((size_t)max);
    if (buf == NULL) return ol_str_empty();
    int got = (int)recv((SOCKET)fd, buf, (int)max, 0);
    if (got <= 0) {
        free(buf);
        return ol_str_empty();
    }
    ol_string_t s = ol_str_from_bytes(buf, (size_t)got);
    free(buf);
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
    if (getaddrinfo(ol_str_c(host), port_text, &hints, &res) != 0 || res == NULL) return -1;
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
    char* buf = (char*)malloc((size_t)max);
    if (buf == NULL) return result;
    memset(&from, 0, sizeof from);
    int got = (int)recvfrom((SOCKET)fd, buf, (int)max, 0, (struct sockaddr*)&from, &from_len);
    if (got <= 0 || inet_ntop(AF_INET, &from.sin_addr, host, sizeof host) == NULL) {
        free(buf);
        return result;
    }
    result._f0 = ol_str_from_bytes(buf, (size_t)got);
    result._f1 = ol_str_from_literal(host);
    result._f2 = (int64_t)ntohs(from.sin_port);
    free(buf);
    return result;
}

/* Plain HTTP/1.1 GET; the body of the answer, or the empty string. */
static inline ol_string_t ol_fn_net_http_get(ol_string_t url) {
    char host[256];
    char path[1024];
    char request[2048];
    int64_t port = 80;
    const char* rest = ol_str_c(url);
    if (rest == NULL || strpbrk(rest, "\r\n") != NULL) return ol_str_empty();
    if (strncmp(rest, "http://", 7) == 0) rest += 7;
    const char* slash = strchr(rest, '/');
    size_t host_len = slash != NULL ? (size_t)(slash - rest) : strlen(rest);
    const char* colon = memchr(rest, ':', host_len);
    if (colon != NULL) {
        port = (int64_t)strtol(colon + 1, NULL, 10);
        host_len = (size_t)(colon - rest);
    }
    if (host_len >= sizeof host) return ol_str_empty();
    memcpy(host, rest, host_len);
    host[host_len] = '\0';
    if (slash != NULL) {
        size_t path_len = strlen(slash);
        if (path_len >= sizeof path) return ol_str_empty();
        memcpy(path, slash, path_len + 1);
    } else {
        strcpy(path, "/");
    }
    int n = snprintf(request, sizeof request,
                     "GET %s HTTP/1.1\r\nHost: %s\r\nUser-Agent: Orlith/0.1\r\nConnection: close\r\n\r\n", path, host);
    if (n < 0 || (size_t)n >= sizeof request) return ol_str_empty();
    int64_t fd = ol_fn_net_tcp_connect(ol_str_from_literal(host), port);
    if (fd < 0) return ol_str_empty();
    send((SOCKET)fd, request, n, OL_SEND_FLAGS);
    size_t cap = 8192, len = 0;
    char* buf = (char*)malloc(cap);
    if (buf == NULL) {
        ol_close_socket((SOCKET)fd);
        return ol_str_empty();
    }
    for (;;) {
        if (cap - len <= 4096) {
            char* bigger = (char*)realloc(buf, cap * 2);
            if (bigger == NULL) break;
            buf = bigger;
            cap *= 2;
        }
        int got = (int)recv((SOCKET)fd, buf + len, 4096, 0);
        if (got <= 0) break;
        len += (size_t)got;
    }
    buf[len] = '\0';
    ol_close_socket((SOCKET)fd);
    const char* body = strstr(buf, "\r\n\r\n");
    if (body != NULL) {
        body += 4;
    } else if ((body = strstr(buf, "\n\n")) != NULL) {
        body += 2;
    } else {
        body = buf;
    }
    ol_string_t result = ol_str_from_literal(body);
    free(buf);
    return result;
}
