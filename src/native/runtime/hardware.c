
/* --- Hardware Layer Builtins --- */
/* A freestanding program owns the machine: these touch its real memory,
   ports and processor (a hosted build emulates them: hosted_hardware.c). */
static inline int64_t ol_fn_mem_read_u8(int64_t addr) { return (int64_t)*(volatile uint8_t*)(uintptr_t)addr; }
/* The address goes through uintptr_t to become a pointer, and the volatile access makes each call
   one real read that the compiler cannot drop or merge. The value is zero-extended, so a stored
   0xFFFF comes back as 65535, not -1. */
static inline int64_t ol_fn_mem_read_u16(int64_t addr) { return (int64_t)*(volatile uint16_t*)(uintptr_t)addr; }
static inline int64_t ol_fn_mem_read_u32(int64_t addr) { return (int64_t)*(volatile uint32_t*)(uintptr_t)addr; }
/* A stored 0xFFFFFFFFFFFFFFFF comes back as -1, because the result is a signed 64-bit value. */
static inline int64_t ol_fn_mem_read_u64(int64_t addr) { return (int64_t)*(volatile uint64_t*)(uintptr_t)addr; }

/* Only the low byte of the value is stored: 0x1FF writes 0xFF. The 16- and 32-bit writes likewise
   keep their low bits. */
static inline void ol_fn_mem_write_u8(int64_t addr, int64_t value) {
    *(volatile uint8_t*)(uintptr_t)addr = (uint8_t)value;
}
static inline void ol_fn_mem_write_u16(int64_t addr, int64_t value) {
    *(volatile uint16_t*)(uintptr_t)addr = (uint16_t)value;
}
static inline void ol_fn_mem_write_u32(int64_t addr, int64_t value) {
    *(volatile uint32_t*)(uintptr_t)addr = (uint32_t)value;
}
static inline void ol_fn_mem_write_u64(int64_t addr, int64_t value) {
    *(volatile uint64_t*)(uintptr_t)addr = (uint64_t)value;
}

/* Port and processor instructions exist only on x86 with a compiler that
   takes GNU inline assembly; elsewhere they read 0 and do nothing. */
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define OL_X86_ASM 1
#else
/* With this 0, every port read gives 0, and the port writes and processor builtins do nothing. */
#define OL_X86_ASM 0
#endif

static inline int64_t ol_fn_inb(int64_t port) {
#if OL_X86_ASM
    uint8_t v;
    /* "=a" takes the byte from AL; "Nd" lets a constant port from 0 to 255 be an immediate, and
       any other port goes in DX. The port is cut to 16 bits, so 0x10060 addresses 0x60. */
    __asm__ volatile("inb %1, %0" : "=a"(v) : "Nd"((uint16_t)port));
    return (int64_t)v;
#else
    (void)port;
    return 0;
#endif
}

static inline int64_t ol_fn_inw(int64_t port) {
#if OL_X86_ASM
    uint16_t v;
    __asm__ volatile("inw %1, %0" : "=a"(v) : "Nd"((uint16_t)port));
    return (int64_t)v;
#else
    (void)port;
    return 0;
#endif
}

static inline int64_t ol_fn_inl(int64_t port) {
#if OL_X86_ASM
    uint32_t v;
    __asm__ volatile("inl %1, %0" : "=a"(v) : "Nd"((uint16_t)port));
    return (int64_t)v;
#else
    (void)port;
    return 0;
#endif
}

static inline void ol_fn_outb(int64_t port, int64_t value) {
#if OL_X86_ASM
    /* The value is cut to 8 bits in AL before the write. */
    __asm__ volatile("outb %0, %1" : : "a"((uint8_t)value), "Nd"((uint16_t)port));
#else
    (void)port;
    (void)value;
#endif
}

static inline void ol_fn_outw(int64_t port, int64_t value) {
#if OL_X86_ASM
    __asm__ volatile("outw %0, %1" : : "a"((uint16_t)value), "Nd"((uint16_t)port));
#else
    (void)port;
    (void)value;
#endif
}

static inline void ol_fn_outl(int64_t port, int64_t value) {
#if OL_X86_ASM
    __asm__ volatile("outl %0, %1" : : "a"((uint32_t)value), "Nd"((uint16_t)port));
#else
    (void)port;
    (void)value;
#endif
}

static inline void ol_fn_cpu_halt(void) {
#if OL_X86_ASM
    /* The processor waits for the next interrupt; after ol_fn_cpu_cli, only a non-maskable one
       wakes it. */
    __asm__ volatile("hlt");
#endif
}

static inline void ol_fn_cpu_cli(void) {
#if OL_X86_ASM
    __asm__ volatile("cli");
#endif
}

static inline void ol_fn_cpu_sti(void) {
#if OL_X86_ASM
    __asm__ volatile("sti");
#endif
}

static inline void ol_fn_cpu_pause(void) {
#if OL_X86_ASM
    /* A hint for busy-wait loops; it has no other effect. */
    __asm__ volatile("pause");
#endif
}
