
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
    /* Per block, its ids whose slot will never hold anything again. */
    volatile int64_t finished[OL_ID_BLOCKS];
} ol_id_table_t;

/* What a block's place holds once every id of the block is finished. */
static char ol_id_block_gone;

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
    if (slots == (void* volatile*)&ol_id_block_gone) return NULL;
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

/* An id whose slot was emptied for good. Once every id of a block is, the
   block goes (with the collector: a thread that read the block a moment
   before still holds it), and its ids then find no slot, as an id never
   issued does; so what a finished id costs is a share of the one block
   still being filled. Block 0 holds id 0, never issued. */
static inline void ol_id_finish(ol_id_table_t* table, int64_t id) {
    uint64_t n = (uint64_t)id + OL_ID_FIRST_BLOCK;
    int bit = ol_highest_bit(n);
    int block = bit - OL_ID_FIRST_BLOCK_BITS;
    uint64_t ids = ((uint64_t)1 << bit) - (block == 0 ? 1 : 0);
    if ((uint64_t)ol_next_id(&table->finished[block]) != ids) return;
#ifdef OL_GC
    ol_atomic_store_ptr(&table->blocks[block], &ol_id_block_gone);
#endif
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
    /* A short line is built on the stack: the thread may have failed for
       want of memory. */
    char small[512];
    size_t name_len = strlen(name);
    size_t total = 17 + name_len + 3 + msg.len + 1;
    ol_buf_t line = {NULL, 0, 0};
    char* text = small;
    if (total <= sizeof small) {
        memcpy(small, "Thread error in '", 17);
        memcpy(small + 17, name, name_len);
        memcpy(small + 17 + name_len, "': ", 3);
        if (msg.len > 0) memcpy(small + 20 + name_len, msg.data, msg.len);
        small[total - 1] = '\n';
    } else {
        ol_buf_put(&line, "Thread error in '", 17);
        ol_buf_put(&line, name, name_len);
        ol_buf_put(&line, "': ", 3);
        ol_buf_put(&line, msg.data, msg.len);
        ol_buf_putc(&line, '\n');
        text = line.data;
    }
    fflush(stdout);
    fwrite(text, 1, total, stderr);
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

typedef struct ol_native_channel {
    ol_chan_block_t* first; /* receives take from here, at `head` */
    ol_chan_block_t* last;  /* sends put here, at `tail` */
    ol_chan_block_t* spare;
    size_t head;
    size_t tail;
    size_t count;
    bool closed;
    int64_t id; /* the channel's id; 0 once it is closed, drained and let go */
    struct ol_native_channel* next_free;
#ifdef _WIN32
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE cond;
#else
    pthread_mutex_t lock;
    pthread_cond_t cond;
#endif
} ol_native_channel_t;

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

/* The channels alive, by id: an open-addressing table (linear probing,
   deletion by shifting back, so no slot is left marked) sized to the
   channels alive, under one lock once a second thread may exist (see
   `ol_threads_started`). A closed, drained channel leaves the table, and
   its record goes to a list of records that a new channel takes again:
   ids count up and are never issued twice, while what the channels cost
   is bounded by how many were alive at once. A thread that looked a record
   up before it was let go, or taken again for another id, may still lock
   it (records are never given back, only taken again): every operation
   checks under the record's lock that the record still holds its id, and
   answers as for an id never issued when it does not (a record stops
   holding an id only as its channel is let go, and no id is issued twice).
   So each thread keeps the records it looked up last, by id, and a channel
   used again and again is found without the table's lock. */
typedef struct {
    int64_t id; /* 0: an empty slot */
    ol_native_channel_t* channel;
} ol_chan_slot_t;

static struct {
    ol_chan_slot_t* slots; /* scanned by the collector: it keeps the records */
    size_t cap;            /* a power of two, or 0 */
    size_t count;
    ol_native_channel_t* free_records;
    size_t free_count;
} ol_channels;

#define OL_CHAN_CACHE 4
static OL_THREAD_LOCAL ol_chan_slot_t ol_chan_cache[OL_CHAN_CACHE];

#ifdef _WIN32
static SRWLOCK ol_channels_lock = SRWLOCK_INIT;
#define ol_channels_lock_take() AcquireSRWLockExclusive(&ol_channels_lock)
#define ol_channels_lock_give() ReleaseSRWLockExclusive(&ol_channels_lock)
#else
static pthread_mutex_t ol_channels_lock = PTHREAD_MUTEX_INITIALIZER;
#define ol_channels_lock_take() pthread_mutex_lock(&ol_channels_lock)
#define ol_channels_lock_give() pthread_mutex_unlock(&ol_channels_lock)
#endif

static inline void ol_channels_enter(void) {
    if (ol_threads_started) ol_channels_lock_take();
}

static inline void ol_channels_leave(void) {
    if (ol_threads_started) ol_channels_lock_give();
}

static inline size_t ol_chan_home(int64_t id, size_t cap) {
    return (size_t)(((uint64_t)id * 0x9E3779B97F4A7C15ull) >> 32) & (cap - 1);
}

/* With the table's lock held. */
static inline ol_chan_slot_t* ol_chan_find(int64_t id) {
    if (ol_channels.cap == 0) return NULL;
    for (size_t i = ol_chan_home(id, ol_channels.cap);; i = (i + 1) & (ol_channels.cap - 1)) {
        if (ol_channels.slots[i].id == id) return &ol_channels.slots[i];
        if (ol_channels.slots[i].id == 0) return NULL;
    }
}

static inline void ol_chan_put(ol_chan_slot_t* slots, size_t cap, int64_t id, ol_native_channel_t* c) {
    size_t i = ol_chan_home(id, cap);
    while (slots[i].id != 0) i = (i + 1) & (cap - 1);
    slots[i].id = id;
    slots[i].channel = c;
}

/* Moves the table to `cap` slots (more than it holds); with the lock held.
   False when memory runs out (the table is left as it was). */
static inline bool ol_chan_resize(size_t cap) {
    ol_chan_slot_t* slots = (ol_chan_slot_t*)ol_alloc_or_null(cap * sizeof(ol_chan_slot_t), true); /* zeroed */
    if (slots == NULL) return false;
    for (size_t i = 0; i < ol_channels.cap; i++)
        if (ol_channels.slots[i].id != 0) ol_chan_put(slots, cap, ol_channels.slots[i].id, ol_channels.slots[i].channel);
    if (ol_channels.slots != NULL) ol_free(ol_channels.slots);
    ol_channels.slots = slots;
    ol_channels.cap = cap;
    return true;
}

/* Takes the id out of the table; with the lock held. */
static inline void ol_chan_remove(int64_t id) {
    ol_chan_slot_t* found = ol_chan_find(id);
    if (found == NULL) return;
    size_t mask = ol_channels.cap - 1, hole = (size_t)(found - ol_channels.slots);
    /* Each later slot of the run whose home is not between the hole and
       itself moves back into the hole. */
    for (size_t i = (hole + 1) & mask; ol_channels.slots[i].id != 0; i = (i + 1) & mask) {
        size_t home = ol_chan_home(ol_channels.slots[i].id, ol_channels.cap);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            ol_channels.slots[hole] = ol_channels.slots[i];
            hole = i;
        }
    }
    ol_channels.slots[hole].id = 0;
    ol_channels.slots[hole].channel = NULL;
    ol_channels.count--;
    /* A table four times larger than it needs to be shrinks by half. */
    if (ol_channels.cap > 64 && ol_channels.count * 8 < ol_channels.cap) (void)ol_chan_resize(ol_channels.cap / 2);
}

/* Takes a released channel's id out of the table and keeps its record for
   a channel made later. */
static inline void ol_channel_forget(ol_native_channel_t* c, int64_t id) {
    ol_channels_enter();
    ol_chan_remove(id);
    c->next_free = ol_channels.free_records;
    ol_channels.free_records = c;
    ol_channels.free_count++;
    ol_channels_leave();
}

static inline int64_t ol_fn_channel_new(void) {
    int64_t id = ol_next_id(&ol_channel_count);
    ol_native_channel_t* c = NULL;
    ol_channels_enter();
    if (ol_channels.free_records != NULL) {
        c = ol_channels.free_records;
        ol_channels.free_records = c->next_free;
        ol_channels.free_count--;
    }
    ol_channels_leave();
    if (c == NULL) {
        c = (ol_native_channel_t*)ol_alloc(sizeof(ol_native_channel_t));
#ifdef _WIN32
        InitializeCriticalSection(&c->lock);
        InitializeConditionVariable(&c->cond);
#else
        pthread_mutex_init(&c->lock, NULL);
        pthread_cond_init(&c->cond, NULL);
#endif
    }
    /* A record taken again may be locked by a thread that looked up its
       old id a moment ago: it finds a new id there. */
    ol_chan_lock(c);
    c->first = c->last = c->spare = NULL;
    c->head = c->tail = c->count = 0;
    c->closed = false;
    c->next_free = NULL;
    c->id = id;
    ol_chan_unlock(c);
    ol_channels_enter();
    bool room = (ol_channels.count + 1) * 2 <= ol_channels.cap ||
                ol_chan_resize(ol_channels.cap == 0 ? 16 : ol_channels.cap * 2);
    if (room) {
        ol_chan_put(ol_channels.slots, ol_channels.cap, id, c);
        ol_channels.count++;
    }
    ol_channels_leave();
    if (!room) {
        /* The record is kept for later, and the refusal made with no lock
           held: it may leave by a jump. */
        ol_chan_lock(c);
        c->id = 0;
        ol_chan_unlock(c);
        ol_channel_forget(c, id);
        ol_out_of_memory();
    }
    return id;
}

/* The record that holds the id, or held it, or NULL; the caller locks it
   and checks that it still does. */
static inline ol_native_channel_t* ol_channel_lookup(int64_t id) {
    if (id < 1) return NULL;
    ol_chan_slot_t* cached = &ol_chan_cache[(uint64_t)id & (OL_CHAN_CACHE - 1)];
    if (cached->id == id) return cached->channel;
    ol_channels_enter();
    ol_chan_slot_t* found = ol_chan_find(id);
    ol_native_channel_t* c = found != NULL ? found->channel : NULL;
    ol_channels_leave();
    if (c != NULL) {
        cached->id = id;
        cached->channel = c;
    }
    return c;
}

/* Whether a send must add a block, and the size of a new one. */
static inline bool ol_channel_full(const ol_native_channel_t* c) {
    return c->last == NULL || c->tail == c->last->cap;
}

static inline size_t ol_channel_next_cap(const ol_native_channel_t* c) {
    size_t cap = c->last == NULL ? OL_CHAN_FIRST_BLOCK : c->last->cap * 2;
    return cap > OL_CHAN_BLOCK ? OL_CHAN_BLOCK : cap;
}

static inline ol_chan_block_t* ol_channel_block_new(size_t cap) {
    ol_chan_block_t* block = (ol_chan_block_t*)ol_alloc(sizeof(ol_chan_block_t) + cap * sizeof(ol_chan_msg_t));
    block->cap = cap;
    return block;
}

/* Adds an empty block after the last one: the spare one, else `*fresh`,
   made by the caller before it took the lock (nothing is allocated under
   the lock: a thread that the system refuses memory leaves by a jump). */
static inline void ol_channel_grow(ol_native_channel_t* c, ol_chan_block_t** fresh) {
    ol_chan_block_t* block = c->spare;
    if (block != NULL) {
        c->spare = NULL;
    } else {
        block = *fresh;
        *fresh = NULL;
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

/* A closed channel whose last message was taken gives its blocks back and
   lets go of its id (with its own lock held): from then on the id answers
   as an id never issued does, which is how a closed, drained channel
   answers (a send false, a receive 0, "" or false). The caller hands the
   record back (ol_channel_forget) once it has given that lock back. */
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
    c->id = 0;
}

static inline bool ol_channel_send(int64_t id, const ol_chan_msg_t* msg) {
    ol_native_channel_t* c = ol_channel_lookup(id);
    if (c == NULL) return false;
    ol_chan_block_t* fresh = NULL;
    ol_chan_lock(c);
    /* A block to add is made with the lock given back, then the queue is
       looked at again: another thread may have changed it meanwhile. */
    while (c->id == id && !c->closed && ol_channel_full(c) && c->spare == NULL && fresh == NULL) {
        size_t cap = ol_channel_next_cap(c);
        ol_chan_unlock(c);
        fresh = ol_channel_block_new(cap);
        ol_chan_lock(c);
    }
    if (c->id != id || c->closed) {
        ol_chan_unlock(c);
        if (fresh != NULL) ol_free(fresh);
        return false;
    }
    if (ol_channel_full(c)) ol_channel_grow(c, &fresh);
    c->last->messages[c->tail++] = *msg;
    c->count++;
    ol_chan_wake_one(c);
    ol_chan_unlock(c);
    if (fresh != NULL) ol_free(fresh);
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
    bool released = false;
    ol_chan_lock(c);
    while (c->id == id && c->count == 0 && !c->closed) ol_chan_wait(c);
    if (c->id != id || c->count == 0) {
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
        released = true;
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
    if (released) ol_channel_forget(c, id);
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
    if (c->id != id) {
        ol_chan_unlock(c);
        return;
    }
    c->closed = true;
    bool released = c->count == 0;
    if (released) ol_channel_release(c);
    ol_chan_wake_all(c);
    ol_chan_unlock(c);
    if (released) ol_channel_forget(c, id);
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

/* Every socket the program makes or accepts waits at most this long for
   the peer, a connection included. */
#define OL_NET_TIMEOUT_MS 5000

static inline void ol_socket_set_timeout(SOCKET s, int option) {
#ifdef _WIN32
    DWORD ms = OL_NET_TIMEOUT_MS;
    setsockopt(s, SOL_SOCKET, option, (const char*)&ms, sizeof ms);
#else
    struct timeval tv;
    tv.tv_sec = OL_NET_TIMEOUT_MS / 1000;
    tv.tv_usec = (OL_NET_TIMEOUT_MS % 1000) * 1000;
    setsockopt(s, SOL_SOCKET, option, (const char*)&tv, sizeof tv);
#endif
}

static inline void ol_socket_set_timeouts(SOCKET s) {
    ol_socket_set_timeout(s, SO_RCVTIMEO);
    ol_socket_set_timeout(s, SO_SNDTIMEO);
}

#if defined(__GLIBC__) && !defined(__USE_GNU) && defined(SOCK_CLOEXEC)
/* glibc declares it for _GNU_SOURCE builds alone; the call is there all the same. */
extern int accept4(int fd, struct sockaddr* __restrict addr, socklen_t* __restrict addr_len, int flags);
#endif

/* A new socket, close-on-exec from its birth (not inherited on Windows), so
   that no command started with os_exec, on this thread or another, holds it:
   a socket a child still holds stays open after net_close, its peer never
   sees the end and its port cannot be listened on again. */
static inline SOCKET ol_open_socket(int family, int type, int protocol) {
#ifdef _WIN32
    SOCKET s = WSASocketW(family, type, protocol, NULL, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET && WSAGetLastError() == WSAEINVAL) {
        /* Before Windows 7 SP1 the flag is unknown: cleared right after. */
        s = WSASocketW(family, type, protocol, NULL, 0, WSA_FLAG_OVERLAPPED);
        if (s != INVALID_SOCKET) SetHandleInformation((HANDLE)s, HANDLE_FLAG_INHERIT, 0);
    }
    return s;
#elif defined(SOCK_CLOEXEC)
    return socket(family, type | SOCK_CLOEXEC, protocol);
#else
    SOCKET s = socket(family, type, protocol);
    if (s != INVALID_SOCKET) fcntl(s, F_SETFD, FD_CLOEXEC);
    return s;
#endif
}

/* True when the handle is a socket of this type (SOCK_STREAM or
   SOCK_DGRAM): the other engines refuse a handle of the wrong kind, and a
   handle that is no socket (standard output, say) is never touched. A
   handle past the range of the system's handles names none (rather than
   the one its low bits name). */
static inline bool ol_socket_is(int64_t fd, int type) {
    int got = 0;
    socklen_t len = sizeof got;
    if (fd < 0 || fd > INT32_MAX) return false;
    if (getsockopt((SOCKET)fd, SOL_SOCKET, SO_TYPE, (char*)&got, &len) != 0) return false;
    return got == type;
}

static inline bool ol_port_in_range(int64_t port) { return port >= 0 && port <= 65535; }

/* A receive asks for 1 to 65,536 bytes, whatever the program asked. */
static inline int ol_receive_size(int64_t max) {
    if (max < 1) return 1;
    return max > 65536 ? 65536 : (int)max;
}

/* Winsock reports a datagram longer than the buffer as an error after
   filling the buffer; POSIX cuts it silently. The POSIX meaning holds on
   both: a received datagram is kept, cut to the buffer's size. */
static inline int ol_datagram_received(int got, int size) {
#ifdef _WIN32
    if (got < 0 && WSAGetLastError() == WSAEMSGSIZE) return size;
#else
    (void)size;
#endif
    return got;
}

/* Milliseconds of a clock that never jumps. */
static inline int64_t ol_monotonic_ms(void) {
#ifdef _WIN32
    return (int64_t)GetTickCount64();
#else
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + (int64_t)(ts.tv_nsec / 1000000L);
#endif
}

/* connect(), which a signal may cut short: the connection then goes on
   being made, and this waits for its outcome until `deadline`
   (ol_monotonic_ms) has passed. */
static inline bool ol_connect_socket(SOCKET s, const struct sockaddr* to, socklen_t to_len, int64_t deadline) {
    if (connect(s, to, to_len) == 0) return true;
#ifdef _WIN32
    (void)deadline;
    return false;
#else
    if (errno != EINTR) return false;
    for (;;) {
        int64_t left = deadline - ol_monotonic_ms();
        if (left <= 0) return false;
        struct pollfd p;
        p.fd = s;
        p.events = POLLOUT;
        p.revents = 0;
        int ready = poll(&p, 1, (int)left);
        if (ready > 0) break;
        if (ready == 0 || errno != EINTR) return false;
    }
    int error = 0;
    socklen_t len = sizeof error;
    return getsockopt(s, SOL_SOCKET, SO_ERROR, (char*)&error, &len) == 0 && error == 0;
#endif
}

/* A host as the resolver is given it: no host and a host holding a NUL
   name nothing, and brackets around an IPv6 address are dropped. NULL for
   a host that names nothing. */
static inline const char* ol_resolvable_host(ol_string_t host) {
    if (host.data == NULL || host.len == 0 || memchr(host.data, '\0', host.len) != NULL) return NULL;
    if (host.len >= 2 && host.data[0] == '[' && host.data[host.len - 1] == ']')
        return ol_str_c(ol_str_from_bytes(host.data + 1, host.len - 2));
    return ol_str_c(host);
}

/* Connects to the addresses the host resolves to, each in turn until one
   accepts, each within the time-out. */
static inline int64_t ol_fn_net_tcp_connect(ol_string_t host, int64_t port) {
    struct addrinfo hints, *res = NULL;
    char port_text[32];
    const char* name = ol_resolvable_host(host);
    if (name == NULL || !ol_port_in_range(port)) return -1;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    snprintf(port_text, sizeof port_text, "%lld", (long long)port);
    if (getaddrinfo(name, port_text, &hints, &res) != 0 || res == NULL) return -1;
    SOCKET connected = INVALID_SOCKET;
    for (struct addrinfo* ai = res; ai != NULL && connected == INVALID_SOCKET; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET && ai->ai_family != AF_INET6) continue;
        SOCKET s = ol_open_socket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
        if (s == INVALID_SOCKET) continue;
        ol_socket_set_timeouts(s);
        if (ol_connect_socket(s, ai->ai_addr, (socklen_t)ai->ai_addrlen, ol_monotonic_ms() + OL_NET_TIMEOUT_MS)) {
            connected = s;
        } else {
            ol_close_socket(s);
        }
    }
    freeaddrinfo(res);
    return connected == INVALID_SOCKET ? -1 : (int64_t)connected;
}

/* An IPv4 socket bound to every interface at the port; for a stream, with
   address reuse on and listening. */
static inline int64_t ol_bound_socket(int64_t port, int type) {
    struct sockaddr_in addr;
    int yes = 1;
    if (!ol_port_in_range(port)) return -1;
    SOCKET s = ol_open_socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET) return -1;
    if (type == SOCK_STREAM) {
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, (const char*)&yes, sizeof yes);
    } else {
        ol_socket_set_timeout(s, SO_RCVTIMEO);
    }
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons((unsigned short)port);
    if (bind(s, (struct sockaddr*)&addr, sizeof addr) == SOCKET_ERROR ||
        (type == SOCK_STREAM && listen(s, 128) == SOCKET_ERROR)) {
        ol_close_socket(s);
        return -1;
    }
    return (int64_t)s;
}

static inline int64_t ol_fn_net_tcp_listen(int64_t port) { return ol_bound_socket(port, SOCK_STREAM); }

static inline int64_t ol_fn_net_tcp_accept(int64_t server) {
    if (!ol_socket_is(server, SOCK_STREAM)) return -1;
    SOCKET c;
#if !defined(_WIN32) && defined(SOCK_CLOEXEC)
    OL_RETRY_INTERRUPTED(c, accept4((SOCKET)server, NULL, NULL, SOCK_CLOEXEC), INVALID_SOCKET);
#else
    OL_RETRY_INTERRUPTED(c, accept((SOCKET)server, NULL, NULL), INVALID_SOCKET);
#endif
    if (c == INVALID_SOCKET) return -1;
#ifdef _WIN32
    /* An accepted socket takes the listener's flags; cleared again all the same. */
    SetHandleInformation((HANDLE)c, HANDLE_FLAG_INHERIT, 0);
#elif !defined(SOCK_CLOEXEC)
    fcntl(c, F_SETFD, FD_CLOEXEC);
#endif
    ol_socket_set_timeouts(c);
    return (int64_t)c;
}

/* Sends every byte, however many sends it takes; false when one fails. */
static inline bool ol_send_all(SOCKET s, const char* data, size_t len) {
    size_t sent = 0;
    while (sent < len) {
        size_t part = len - sent < 65536 ? len - sent : 65536;
        int n;
        OL_RETRY_INTERRUPTED(n, (int)send(s, data + sent, (int)part, OL_SEND_FLAGS), -1);
        if (n <= 0) return false;
        sent += (size_t)n;
    }
    return true;
}

static inline int64_t ol_fn_net_send(int64_t fd, ol_string_t data) {
    if (!ol_socket_is(fd, SOCK_STREAM)) return -1;
    size_t len = data.data != NULL ? data.len : 0;
    if (len == 0) {
        int n;
        OL_RETRY_INTERRUPTED(n, (int)send((SOCKET)fd, "", 0, OL_SEND_FLAGS), -1);
        return n < 0 ? -1 : 0;
    }
    return ol_send_all((SOCKET)fd, data.data, len) ? (int64_t)len : -1;
}

static inline ol_string_t ol_fn_net_recv(int64_t fd, int64_t max) {
    if (!ol_socket_is(fd, SOCK_STREAM)) return ol_str_empty();
    int size = ol_receive_size(max);
    char* buf = (char*)ol_alloc_bytes((size_t)size);
    int got;
    OL_RETRY_INTERRUPTED(got, (int)recv((SOCKET)fd, buf, size, 0), -1);
    ol_string_t s = got > 0 ? ol_str_from_outside(ol_str_from_bytes(buf, (size_t)got)) : ol_str_empty();
    ol_free(buf);
    return s;
}

static inline void ol_fn_net_close(int64_t fd) {
    if (ol_socket_is(fd, SOCK_STREAM) || ol_socket_is(fd, SOCK_DGRAM)) ol_close_socket((SOCKET)fd);
}

static inline int64_t ol_fn_net_udp_bind(int64_t port) { return ol_bound_socket(port, SOCK_DGRAM); }

static inline int64_t ol_fn_net_udp_send_to(int64_t fd, ol_string_t host, int64_t port, ol_string_t data) {
    struct addrinfo hints, *res = NULL;
    char port_text[32];
    const char* name = ol_resolvable_host(host);
    if (!ol_socket_is(fd, SOCK_DGRAM) || name == NULL || !ol_port_in_range(port)) return -1;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    snprintf(port_text, sizeof port_text, "%lld", (long long)port);
    if (getaddrinfo(name, port_text, &hints, &res) != 0 || res == NULL) return -1;
    int64_t sent;
    OL_RETRY_INTERRUPTED(sent,
                         (int64_t)sendto((SOCKET)fd, data.data != NULL ? data.data : "", (int)data.len, 0,
                                         res->ai_addr, (socklen_t)res->ai_addrlen),
                         -1);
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
    if (!ol_socket_is(fd, SOCK_DGRAM)) return result;
    int size = ol_receive_size(max);
    char* buf = (char*)ol_alloc_bytes((size_t)size);
    memset(&from, 0, sizeof from);
    int got;
    OL_RETRY_INTERRUPTED(got, (int)recvfrom((SOCKET)fd, buf, size, 0, (struct sockaddr*)&from, &from_len), -1);
    got = ol_datagram_received(got, size);
    if (got < 0 || inet_ntop(AF_INET, &from.sin_addr, host, sizeof host) == NULL) {
        ol_free(buf);
        return result;
    }
    result._f0 = ol_str_from_outside(ol_str_from_bytes(buf, (size_t)got));
    result._f1 = ol_str_from_literal(host);
    result._f2 = (int64_t)ntohs(from.sin_port);
    ol_free(buf);
    return result;
}

/* --- URL coding --- */
static inline int ol_hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* Every byte but A-Z, a-z, 0-9 and "-._~" becomes "%" and two upper-case
   hexadecimal digits (a space is "%20"). */
static inline ol_string_t ol_fn_net_url_encode(ol_string_t s) {
    static const char hex[] = "0123456789ABCDEF";
    ol_buf_t out = {NULL, 0, 0};
    size_t len = s.data != NULL ? s.len : 0;
    for (size_t i = 0; i < len; i++) {
        unsigned char c = (unsigned char)s.data[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            ol_buf_putc(&out, (char)c);
        } else {
            char escaped[3] = {'%', hex[c >> 4], hex[c & 0xF]};
            ol_buf_put(&out, escaped, 3);
        }
    }
    return ol_buf_finish(&out);
}

/* "+" becomes a space and "%XY" (two hexadecimal digits of either case, or
   "+" and one digit) the byte XY; any other "%" stays. Bytes that do not
   form UTF-8 come back as U+FFFD. */
static inline ol_string_t ol_fn_net_url_decode(ol_string_t s) {
    ol_buf_t out = {NULL, 0, 0};
    size_t len = s.data != NULL ? s.len : 0;
    size_t p = 0;
    while (p < len) {
        char c = s.data[p];
        if (c == '+') {
            ol_buf_putc(&out, ' ');
            p++;
            continue;
        }
        if (c == '%' && p + 2 < len) {
            int low = ol_hex_digit(s.data[p + 2]);
            int high = s.data[p + 1] == '+' ? 0 : ol_hex_digit(s.data[p + 1]);
            if (low >= 0 && high >= 0) {
                ol_buf_putc(&out, (char)(high * 16 + low));
                p += 3;
                continue;
            }
        }
        ol_buf_putc(&out, c);
        p++;
    }
    return ol_str_from_outside(ol_buf_finish(&out));
}

/* --- HTTP client --- */
/* The largest answer the HTTP built-ins keep, as on the other engines: a
   peer that sends more (or never stops) gives the empty string instead of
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

static inline bool ol_http_header_safe(ol_string_t s) {
    size_t len = s.data != NULL ? s.len : 0;
    return len == 0 || (memchr(s.data, '\r', len) == NULL && memchr(s.data, '\n', len) == NULL);
}

/* True when `text`, lower-cased in ASCII, holds `lower`. */
static inline bool ol_contains_ascii_lower(const char* text, size_t len, const char* lower) {
    size_t n = strlen(lower);
    for (size_t i = 0; n <= len && i + n <= len; i++) {
        size_t k = 0;
        while (k < n && tolower((unsigned char)text[i + k]) == lower[k]) k++;
        if (k == n) return true;
    }
    return false;
}

/* A chunk-size line: hexadecimal digits after an optional "+", white space
   around them ignored, and chunk extensions (from the first ";" on) ignored,
   as HTTP/1.1 tells a reader to do with those it does not know; false for an
   empty size, anything else or a size past 64 bits. */
static inline bool ol_chunk_size(const char* line, size_t len, uint64_t* size) {
    const char* extensions = (const char*)memchr(line, ';', len);
    if (extensions != NULL) len = (size_t)(extensions - line);
    ol_string_t t = ol_fn_str_trim(ol_str_from_static(line, len));
    size_t i = t.len > 0 && t.data[0] == '+' ? 1 : 0;
    uint64_t value = 0;
    if (i == t.len) return false;
    for (; i < t.len; i++) {
        int digit = ol_hex_digit(t.data[i]);
        if (digit < 0 || value > (UINT64_MAX >> 4)) return false;
        value = (value << 4) | (uint64_t)digit;
    }
    *size = value;
    return true;
}

/* A chunked body decoded on its raw bytes. Reading stops at the zero-size
   chunk, at a size line that cannot be read or has no line end, and at the
   end of the input; a short last chunk is kept as far as it goes. The two
   bytes after each chunk's data are skipped unread; trailers are never
   read. */
static inline ol_string_t ol_http_dechunk(const char* rest, size_t n) {
    ol_buf_t out = {NULL, 0, 0};
    while (n > 0) {
        size_t eol = 0;
        while (eol + 1 < n && !(rest[eol] == '\r' && rest[eol + 1] == '\n')) eol++;
        uint64_t size = 0;
        if (eol + 1 >= n || !ol_chunk_size(rest, eol, &size) || size == 0) break;
        rest += eol + 2;
        n -= eol + 2;
        if ((uint64_t)n < size) {
            ol_buf_put(&out, rest, n);
            break;
        }
        ol_buf_put(&out, rest, (size_t)size);
        if (n - (size_t)size < 2) break;
        rest += (size_t)size + 2;
        n -= (size_t)size + 2;
    }
    return ol_buf_finish(&out);
}

/* The body of a raw answer: after the first blank line ("\r\n\r\n", else
   "\n\n"; the whole answer when there is none), chunk-decoded when the
   head says "transfer-encoding: chunked" in any letter case, with bytes
   that are not UTF-8 as U+FFFD. The status line is not examined. */
static inline ol_string_t ol_http_body(ol_string_t answer) {
    size_t head = 0, body = 0;
    int64_t at = ol_str_find(answer, ol_str_lit("\r\n\r\n"), 0);
    if (at >= 0) {
        head = (size_t)at;
        body = (size_t)at + 4;
    } else if ((at = ol_str_find(answer, ol_str_lit("\n\n"), 0)) >= 0) {
        head = (size_t)at;
        body = (size_t)at + 2;
    }
    if (ol_contains_ascii_lower(answer.data, head, "transfer-encoding: chunked"))
        return ol_str_from_outside(ol_http_dechunk(answer.data + body, answer.len - body));
    return ol_str_from_outside(ol_str_from_bytes(answer.data + body, answer.len - body));
}

/* One plain HTTP/1.1 exchange: "GET", or "POST" with the body and its
   content type; the body of the answer, or the empty string when the URL
   or the content type holds a line break (so that text cannot add headers),
   no connection could be made, the request could not be sent or the answer
   grew past OL_HTTP_MAX_RESPONSE. The URL, its host and its path may be of
   any length. */
static inline ol_string_t ol_http_request(ol_string_t url, bool post, ol_string_t body, ol_string_t content_type) {
    int64_t port = 80;
    size_t url_len = url.data != NULL ? url.len : 0;
    const char* rest = url.data;
    if (url.data == NULL || !ol_http_header_safe(url) || (post && !ol_http_header_safe(content_type)))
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
    ol_buf_put(&request, post ? "POST " : "GET ", post ? 5 : 4);
    if (slash != NULL) {
        ol_buf_put(&request, slash, url_len - (size_t)(slash - rest));
    } else {
        ol_buf_putc(&request, '/');
    }
    ol_buf_put(&request, " HTTP/1.1\r\nHost: ", 17);
    ol_buf_put(&request, host.data, host.len);
    ol_buf_put(&request, "\r\nUser-Agent: Orlith/0.1\r\n", 26);
    size_t body_len = body.data != NULL ? body.len : 0;
    if (post) {
        char length[32];
        int n = snprintf(length, sizeof length, "%llu", (unsigned long long)body_len);
        ol_buf_put(&request, "Content-Type: ", 14);
        if (content_type.data != NULL) ol_buf_put(&request, content_type.data, content_type.len);
        ol_buf_put(&request, "\r\nContent-Length: ", 18);
        ol_buf_put(&request, length, (size_t)n);
        ol_buf_put(&request, "\r\n", 2);
    }
    ol_buf_put(&request, "Connection: close\r\n\r\n", 21);
    if (post && body_len > 0) ol_buf_put(&request, body.data, body_len);
    int64_t fd = ol_fn_net_tcp_connect(host, port);
    if (fd < 0) {
        ol_free(request.data);
        return ol_str_empty();
    }
    bool sent = ol_send_all((SOCKET)fd, request.data, request.len);
    ol_free(request.data);
    if (!sent) {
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
    ol_string_t result = ol_http_body(ol_str_make(buf, len));
    ol_free(buf);
    return result;
}

static inline ol_string_t ol_fn_net_http_get(ol_string_t url) {
    return ol_http_request(url, false, ol_str_empty(), ol_str_empty());
}

static inline ol_string_t ol_fn_net_http_post(ol_string_t url, ol_string_t body, ol_string_t content_type) {
    return ol_http_request(url, true, body, content_type);
}
