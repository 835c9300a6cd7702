
/* --- Emulated memory, ports and processor (hosted builds) --- */
/* A program for Linux or Windows may not touch machine addresses or issue
   port and privileged instructions, so here, as on the virtual machine, the
   memory and port built-ins use an address and a port space of their own:
   sparse, little-endian, a byte never written reads 0, addresses wrap modulo
   2^64 and ports modulo 2^16. A byte written to port 0x3F8 or 0xE9 is also
   printed as a character; port 0x3FD always reads 0x20 (the serial line's
   transmitter is empty). The processor built-ins do nothing.
   Each thread has spaces of its own that start empty, as each thread of the
   machine runs on a machine of its own; they are freed when the thread ends.
   Memory is kept in pages of 256 bytes, as on the virtual machine, made on
   the first write into them (cut from larger blocks) and found through an
   open-addressing table; the
   ports are one 64 KiB block, made on the first write. Nothing is allocated
   until something is written. */
#define OL_EMU_PAGE_BITS 8
#define OL_EMU_PAGE_SIZE ((uint64_t)1 << OL_EMU_PAGE_BITS)
#define OL_EMU_PORT_STATUS 0x3FD
#define OL_EMU_PORT_SERIAL 0x3F8
#define OL_EMU_PORT_DEBUG 0xE9

typedef struct {
    uint64_t number; /* the address without its low OL_EMU_PAGE_BITS */
    uint8_t* bytes;  /* NULL: a free slot */
} ol_emu_page_slot_t;

/* Pages are cut from larger zeroed blocks, each twice the last up to
   OL_EMU_CHUNK_MAX pages, so that a thread writing many pages asks the C
   library for a few blocks and not for one per page. */
#define OL_EMU_CHUNK_FIRST 16
#define OL_EMU_CHUNK_MAX 1024

typedef struct ol_emu_chunk {
    struct ol_emu_chunk* next;
    size_t pages; /* the pages follow the header */
} ol_emu_chunk_t;

/* Blocks a thread leaves when it ends are kept for the threads that come
   after it, up to OL_EMU_POOL_BYTES in all, zeroed again by the thread
   that leaves them (just the pages it handed out): a program that starts
   many threads which each write some memory reuses warm blocks instead of
   taking fresh pages from the system for each thread. One list per block
   size, behind a lock held for a push or a pop. */
#define OL_EMU_POOL_BYTES ((size_t)64 << 20)
#define OL_EMU_CLASSES 7 /* OL_EMU_CHUNK_FIRST << 0 .. OL_EMU_CHUNK_MAX */

static ol_emu_chunk_t* ol_emu_pool[OL_EMU_CLASSES];
static size_t ol_emu_pool_bytes = 0;
static volatile int ol_emu_pool_lock = 0;

static inline int ol_emu_class(size_t pages) {
    int c = 0;
    while (((size_t)OL_EMU_CHUNK_FIRST << c) < pages) c++;
    return c;
}

static inline void ol_emu_pool_enter(void) {
#if defined(_MSC_VER)
    while (InterlockedExchange((volatile LONG*)&ol_emu_pool_lock, 1) != 0) YieldProcessor();
#else
    while (__atomic_exchange_n(&ol_emu_pool_lock, 1, __ATOMIC_ACQUIRE) != 0) {
        while (__atomic_load_n(&ol_emu_pool_lock, __ATOMIC_RELAXED) != 0) {
        }
    }
#endif
}

static inline void ol_emu_pool_leave(void) {
#if defined(_MSC_VER)
    InterlockedExchange((volatile LONG*)&ol_emu_pool_lock, 0);
#else
    __atomic_store_n(&ol_emu_pool_lock, 0, __ATOMIC_RELEASE);
#endif
}

/* A zeroed block of `pages` pages: a kept one, else a new one. */
static inline ol_emu_chunk_t* ol_emu_chunk_take(size_t pages) {
    int c = ol_emu_class(pages);
    ol_emu_pool_enter();
    ol_emu_chunk_t* chunk = ol_emu_pool[c];
    if (chunk != NULL) {
        ol_emu_pool[c] = chunk->next;
        ol_emu_pool_bytes -= pages * OL_EMU_PAGE_SIZE;
    }
    ol_emu_pool_leave();
    if (chunk == NULL) {
        chunk = (ol_emu_chunk_t*)ol_alloc_kept(sizeof(ol_emu_chunk_t) + pages * OL_EMU_PAGE_SIZE);
        chunk->pages = pages;
    }
    return chunk;
}

/* Gives back a block of which `used` pages were handed out. */
static inline void ol_emu_chunk_leave(ol_emu_chunk_t* chunk, size_t used) {
    size_t bytes = chunk->pages * OL_EMU_PAGE_SIZE;
    int c = ol_emu_class(chunk->pages);
    memset(chunk + 1, 0, used * OL_EMU_PAGE_SIZE);
    ol_emu_pool_enter();
    bool kept = ol_emu_pool_bytes + bytes <= OL_EMU_POOL_BYTES;
    if (kept) {
        chunk->next = ol_emu_pool[c];
        ol_emu_pool[c] = chunk;
        ol_emu_pool_bytes += bytes;
    }
    ol_emu_pool_leave();
    if (!kept) ol_free_kept(chunk);
}

typedef struct {
    ol_emu_page_slot_t* pages;
    size_t cap; /* a power of two, or 0 */
    size_t count;
    uint8_t* ports;
    ol_emu_chunk_t* chunks; /* the newest first */
    size_t chunk_pages;     /* pages of the newest block */
    size_t chunk_left;      /* pages of it not yet handed out */
} ol_emu_space_t;

static OL_THREAD_LOCAL ol_emu_space_t* ol_emu_here = NULL;

static void ol_emu_free(void* p) {
    ol_emu_space_t* space = (ol_emu_space_t*)p;
    if (space == NULL) return;
    size_t used = space->chunk_pages - space->chunk_left; /* of the newest block */
    while (space->chunks != NULL) {
        ol_emu_chunk_t* next = space->chunks->next;
        ol_emu_chunk_leave(space->chunks, used);
        space->chunks = next;
        if (next != NULL) used = next->pages;
    }
    ol_free_kept(space->pages);
    ol_free_kept(space->ports);
    ol_free_kept(space);
}

/* The thread's spaces are handed to the system's per-thread storage, whose
   destructor frees them when the thread ends. */
#ifdef _WIN32
static INIT_ONCE ol_emu_once = INIT_ONCE_STATIC_INIT;
static DWORD ol_emu_key = FLS_OUT_OF_INDEXES;
static VOID WINAPI ol_emu_free_at_exit(PVOID p) { ol_emu_free(p); }
static BOOL CALLBACK ol_emu_make_key(PINIT_ONCE once, PVOID param, PVOID* context) {
    (void)once;
    (void)param;
    (void)context;
    ol_emu_key = FlsAlloc(ol_emu_free_at_exit);
    return TRUE;
}
static inline void ol_emu_free_with_thread(ol_emu_space_t* space) {
    InitOnceExecuteOnce(&ol_emu_once, ol_emu_make_key, NULL, NULL);
    if (ol_emu_key != FLS_OUT_OF_INDEXES) FlsSetValue(ol_emu_key, space);
}
#else
static pthread_once_t ol_emu_once = PTHREAD_ONCE_INIT;
static pthread_key_t ol_emu_key;
static bool ol_emu_key_made = false;
static void ol_emu_make_key(void) { ol_emu_key_made = pthread_key_create(&ol_emu_key, ol_emu_free) == 0; }
static inline void ol_emu_free_with_thread(ol_emu_space_t* space) {
    pthread_once(&ol_emu_once, ol_emu_make_key);
    if (ol_emu_key_made) pthread_setspecific(ol_emu_key, space);
}
#endif

/* The thread's spaces, made on the first write. */
static inline ol_emu_space_t* ol_emu_space(void) {
    if (ol_emu_here == NULL) {
        ol_emu_here = (ol_emu_space_t*)ol_alloc_kept(sizeof *ol_emu_here);
        ol_emu_free_with_thread(ol_emu_here);
    }
    return ol_emu_here;
}

static inline size_t ol_emu_slot_of(uint64_t number, size_t cap) {
    return (size_t)((number * 0x9E3779B97F4A7C15ULL) >> 32) & (cap - 1);
}

/* The page holding the address, or NULL when nothing was written there. */
static inline uint8_t* ol_emu_find_page(const ol_emu_space_t* space, uint64_t address) {
    uint64_t number = address >> OL_EMU_PAGE_BITS;
    if (space == NULL || space->count == 0) return NULL;
    for (size_t i = ol_emu_slot_of(number, space->cap);; i = (i + 1) & (space->cap - 1)) {
        if (space->pages[i].bytes == NULL) return NULL;
        if (space->pages[i].number == number) return space->pages[i].bytes;
    }
}

/* The page holding the address, made (all zero) when it is missing; the
   table stays at most half full. */
static inline uint8_t* ol_emu_page_for_write(ol_emu_space_t* space, uint64_t address) {
    uint64_t number = address >> OL_EMU_PAGE_BITS;
    uint8_t* page = ol_emu_find_page(space, address);
    if (page != NULL) return page;
    if ((space->count + 1) * 2 > space->cap) {
        size_t cap = space->cap == 0 ? 64 : space->cap * 2;
        if (cap > SIZE_MAX / sizeof(ol_emu_page_slot_t)) ol_out_of_memory();
        ol_emu_page_slot_t* slots = (ol_emu_page_slot_t*)ol_alloc_kept(cap * sizeof *slots);
        for (size_t j = 0; j < space->cap; j++) {
            if (space->pages[j].bytes == NULL) continue;
            size_t k = ol_emu_slot_of(space->pages[j].number, cap);
            while (slots[k].bytes != NULL) k = (k + 1) & (cap - 1);
            slots[k] = space->pages[j];
        }
        ol_free_kept(space->pages);
        space->pages = slots;
        space->cap = cap;
    }
    if (space->chunk_left == 0) {
        size_t pages = space->chunk_pages == 0 ? OL_EMU_CHUNK_FIRST : space->chunk_pages * 2;
        if (pages > OL_EMU_CHUNK_MAX) pages = OL_EMU_CHUNK_MAX;
        ol_emu_chunk_t* chunk = ol_emu_chunk_take(pages);
        chunk->next = space->chunks;
        space->chunks = chunk;
        space->chunk_pages = pages;
        space->chunk_left = pages;
    }
    page = (uint8_t*)(space->chunks + 1) + (space->chunk_pages - space->chunk_left) * OL_EMU_PAGE_SIZE;
    space->chunk_left--;
    size_t i = ol_emu_slot_of(number, space->cap);
    while (space->pages[i].bytes != NULL) i = (i + 1) & (space->cap - 1);
    space->pages[i].number = number;
    space->pages[i].bytes = page;
    space->count++;
    return page;
}

/* `count` bytes from the address up, little-endian. */
static inline int64_t ol_emu_mem_read(int64_t addr, unsigned count) {
    const ol_emu_space_t* space = ol_emu_here;
    uint64_t address = (uint64_t)addr, value = 0;
    unsigned offset = (unsigned)(address & (OL_EMU_PAGE_SIZE - 1));
    if (offset + count <= OL_EMU_PAGE_SIZE) {
        const uint8_t* page = ol_emu_find_page(space, address);
        if (page != NULL)
            for (unsigned i = 0; i < count; i++) value |= (uint64_t)page[offset + i] << (8 * i);
    } else {
        /* Across a page boundary (at the top of the space, back to 0). */
        for (unsigned i = 0; i < count; i++) {
            const uint8_t* page = ol_emu_find_page(space, address + i);
            if (page != NULL) value |= (uint64_t)page[(address + i) & (OL_EMU_PAGE_SIZE - 1)] << (8 * i);
        }
    }
    return (int64_t)value;
}

static inline void ol_emu_mem_write(int64_t addr, int64_t bits, unsigned count) {
    ol_emu_space_t* space = ol_emu_space();
    uint64_t address = (uint64_t)addr, value = (uint64_t)bits;
    unsigned offset = (unsigned)(address & (OL_EMU_PAGE_SIZE - 1));
    if (offset + count <= OL_EMU_PAGE_SIZE) {
        uint8_t* page = ol_emu_page_for_write(space, address);
        for (unsigned i = 0; i < count; i++) page[offset + i] = (uint8_t)(value >> (8 * i));
    } else {
        for (unsigned i = 0; i < count; i++) {
            uint8_t* page = ol_emu_page_for_write(space, address + i);
            page[(address + i) & (OL_EMU_PAGE_SIZE - 1)] = (uint8_t)(value >> (8 * i));
        }
    }
}

static inline int64_t ol_emu_port_in(int64_t port_bits, unsigned count) {
    const ol_emu_space_t* space = ol_emu_here;
    uint16_t port = (uint16_t)port_bits;
    uint32_t value = 0;
    if (port == OL_EMU_PORT_STATUS) return 0x20;
    if (space != NULL && space->ports != NULL)
        for (unsigned i = 0; i < count; i++) value |= (uint32_t)space->ports[(uint16_t)(port + i)] << (8 * i);
    return (int64_t)value;
}

/* The character ports print the low byte as the character with that code
   (from 0x80 up its two UTF-8 bytes) at once; a failed write is noticed
   where standard output is next checked. */
static inline void ol_emu_port_out(int64_t port_bits, int64_t bits, unsigned count) {
    ol_emu_space_t* space = ol_emu_space();
    uint16_t port = (uint16_t)port_bits;
    uint32_t value = (uint32_t)bits;
    if (port == OL_EMU_PORT_SERIAL || port == OL_EMU_PORT_DEBUG) {
        unsigned char byte = (unsigned char)value;
        if (byte < 0x80) {
            putchar(byte);
        } else {
            putchar(0xC0 | (byte >> 6));
            putchar(0x80 | (byte & 0x3F));
        }
        fflush(stdout);
    }
    if (space->ports == NULL) {
        space->ports = (uint8_t*)ol_alloc_kept(65536);
    }
    for (unsigned i = 0; i < count; i++) space->ports[(uint16_t)(port + i)] = (uint8_t)(value >> (8 * i));
}

static inline int64_t ol_fn_mem_read_u8(int64_t addr) { return ol_emu_mem_read(addr, 1); }
static inline int64_t ol_fn_mem_read_u16(int64_t addr) { return ol_emu_mem_read(addr, 2); }
static inline int64_t ol_fn_mem_read_u32(int64_t addr) { return ol_emu_mem_read(addr, 4); }
static inline int64_t ol_fn_mem_read_u64(int64_t addr) { return ol_emu_mem_read(addr, 8); }

static inline void ol_fn_mem_write_u8(int64_t addr, int64_t value) { ol_emu_mem_write(addr, value, 1); }
static inline void ol_fn_mem_write_u16(int64_t addr, int64_t value) { ol_emu_mem_write(addr, value, 2); }
static inline void ol_fn_mem_write_u32(int64_t addr, int64_t value) { ol_emu_mem_write(addr, value, 4); }
static inline void ol_fn_mem_write_u64(int64_t addr, int64_t value) { ol_emu_mem_write(addr, value, 8); }

static inline int64_t ol_fn_inb(int64_t port) { return ol_emu_port_in(port, 1); }
static inline int64_t ol_fn_inw(int64_t port) { return ol_emu_port_in(port, 2); }
static inline int64_t ol_fn_inl(int64_t port) { return ol_emu_port_in(port, 4); }

static inline void ol_fn_outb(int64_t port, int64_t value) { ol_emu_port_out(port, value, 1); }
static inline void ol_fn_outw(int64_t port, int64_t value) { ol_emu_port_out(port, value, 2); }
static inline void ol_fn_outl(int64_t port, int64_t value) { ol_emu_port_out(port, value, 4); }

/* hlt, cli and sti are privileged and pause is only a hint: the program goes on. */
static inline void ol_fn_cpu_halt(void) {}
static inline void ol_fn_cpu_cli(void) {}
static inline void ol_fn_cpu_sti(void) {}
static inline void ol_fn_cpu_pause(void) {}
