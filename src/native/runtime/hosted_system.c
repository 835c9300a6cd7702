
/* --- OS Runtime Support --- */
#ifdef _WIN32
#include <direct.h>
#include <process.h>
#define ol_getcwd _getcwd
#define ol_getpid _getpid
#else
#include <unistd.h>
#define ol_getcwd getcwd
#define ol_getpid getpid
#endif

static inline ol_string_t ol_fn_os_name(void) {
#if defined(_WIN32)
    return ol_str_from_literal("windows");
#elif defined(__APPLE__)
    return ol_str_from_literal("macos");
#elif defined(__linux__)
    return ol_str_from_literal("linux");
#else
    return ol_str_from_literal("unknown");
#endif
}

static inline ol_string_t ol_fn_os_family(void) {
#ifdef _WIN32
    return ol_str_from_literal("windows");
#else
    return ol_str_from_literal("unix");
#endif
}

static inline ol_string_t ol_fn_os_arch(void) {
#if defined(__x86_64__) || defined(_M_X64)
    return ol_str_from_literal("x86_64");
#elif defined(__aarch64__) || defined(_M_ARM64)
    return ol_str_from_literal("aarch64");
#elif defined(__i386__) || defined(_M_IX86)
    return ol_str_from_literal("x86");
#elif defined(__arm__) || defined(_M_ARM)
    return ol_str_from_literal("arm");
#else
    return ol_str_from_literal("unknown");
#endif
}

static inline ol_string_t ol_fn_path_sep(void) {
#ifdef _WIN32
    return ol_str_from_literal("\\");
#else
    return ol_str_from_literal("/");
#endif
}

static inline ol_string_t ol_fn_line_sep(void) {
#ifdef _WIN32
    return ol_str_from_literal("\r\n");
#else
    return ol_str_from_literal("\n");
#endif
}

static inline ol_string_t ol_fn_os_get_cwd(void) {
    char buf[1024];
    if (ol_getcwd(buf, sizeof buf) == NULL) return ol_str_empty();
    return ol_str_from_literal(buf);
}

static inline ol_string_t ol_fn_os_get_env(ol_string_t key) {
    const char* value = getenv(key.data);
    return ol_str_from_literal(value != NULL ? value : "");
}

static inline bool ol_fn_os_set_env(ol_string_t key, ol_string_t value) {
#ifdef _WIN32
    char buf[2048];
    int n = snprintf(buf, sizeof buf, "%s=%s", key.data, value.data);
    if (n < 0 || (size_t)n >= sizeof buf) return false;
    return _putenv(buf) == 0;
#else
    return setenv(key.data, value.data, 1) == 0;
#endif
}

static inline int64_t ol_fn_os_exec(ol_string_t command) {
    fflush(stdout);
    return (int64_t)system(command.data);
}

static inline bool ol_fn_os_file_exists(ol_string_t path) {
    FILE* f = fopen(path.data, "r");
    if (f == NULL) return false;
    fclose(f);
    return true;
}

static inline bool ol_fn_os_remove_file(ol_string_t path) { return remove(path.data) == 0; }

static inline int64_t ol_fn_os_get_pid(void) { return (int64_t)ol_getpid(); }

static inline void ol_fn_os_exit(int64_t code) {
    fflush(stdout);
    exit((int)code);
}

static inline ol_array_t ol_fn_os_get_args(void) {
    ol_array_t a = {NULL, 0};
    if (ol_saved_argc <= 0 || ol_saved_argv == NULL) return a;
    a = ol_array_create((size_t)ol_saved_argc, NULL);
    for (int i = 0; i < ol_saved_argc; i++) a.data[i] = ol_str_box(ol_str_from_literal(ol_saved_argv[i]));
    return a;
}

/* --- File System & Extended OS Builtins (Phase 13) --- */
#ifdef _WIN32
#define ol_fseek64 _fseeki64
#define ol_ftell64 _ftelli64
#else
#define ol_fseek64 fseeko
#define ol_ftell64 ftello
#endif

static inline ol_string_t ol_fn_fs_read_to_string(ol_string_t path) {
    FILE* f = fopen(path.data, "rb");
    if (f == NULL) return ol_str_empty();
    if (ol_fseek64(f, 0, SEEK_END) != 0) {
        fclose(f);
        return ol_str_empty();
    }
    int64_t size = (int64_t)ol_ftell64(f);
    if (size < 0 || (uint64_t)size >= SIZE_MAX || ol_fseek64(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return ol_str_empty();
    }
    char* data = (char*)malloc((size_t)size + 1);
    if (data == NULL) {
        fclose(f);
        return ol_str_empty();
    }
    size_t got = fread(data, 1, (size_t)size, f);
    fclose(f);
    data[got] = '\0';
    ol_string_t s;
    s.data = data;
    s.len = got;
    return s;
}

static inline bool ol_write_file(ol_string_t path, ol_string_t content, const char* mode) {
    FILE* f = fopen(path.data, mode);
    if (f == NULL) return false;
    if (content.len > 0) fwrite(content.data, 1, content.len, f);
    fclose(f);
    return true;
}

static inline bool ol_fn_fs_write_to_string(ol_string_t path, ol_string_t content) {
    return ol_write_file(path, content, "wb");
}

static inline bool ol_fn_fs_append_to_string(ol_string_t path, ol_string_t content) {
    return ol_write_file(path, content, "ab");
}

static inline bool ol_fn_fs_file_exists(ol_string_t path) { return ol_fn_os_file_exists(path); }
static inline bool ol_fn_fs_remove_file(ol_string_t path) { return ol_fn_os_remove_file(path); }

static inline bool ol_fn_fs_create_dir(ol_string_t path) {
#ifdef _WIN32
    return _mkdir(path.data) == 0;
#else
    return mkdir(path.data, 0777) == 0;
#endif
}

static inline ol_array_t ol_fn_fs_list_dir(ol_string_t path) {
    ol_array_t empty = {NULL, 0};
#ifdef _WIN32
    char pattern[2048];
    WIN32_FIND_DATAA found;
    int n = snprintf(pattern, sizeof pattern, "%s\\*", path.data);
    if (n < 0 || (size_t)n >= sizeof pattern) return empty;
    HANDLE h = FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE) return empty;
    ol_str_list_builder_t b = ol_str_list_start(16);
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0) {
            ol_str_list_push(&b, ol_str_from_literal(found.cFileName));
        }
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return b.list;
#else
    DIR* dir = opendir(path.data);
    struct dirent* entry;
    if (dir == NULL) return empty;
    ol_str_list_builder_t b = ol_str_list_start(16);
    while ((entry = readdir(dir)) != NULL) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            ol_str_list_push(&b, ol_str_from_literal(entry->d_name));
        }
    }
    closedir(dir);
    return b.list;
#endif
}

static inline bool ol_fn_fs_copy_file(ol_string_t src, ol_string_t dst) {
    char block[4096];
    size_t got;
    FILE* in = fopen(src.data, "rb");
    if (in == NULL) return false;
    FILE* out = fopen(dst.data, "wb");
    if (out == NULL) {
        fclose(in);
        return false;
    }
    while ((got = fread(block, 1, sizeof block, in)) > 0) fwrite(block, 1, got, out);
    fclose(in);
    fclose(out);
    return true;
}

static inline bool ol_fn_fs_move_file(ol_string_t src, ol_string_t dst) { return rename(src.data, dst.data) == 0; }

static inline int64_t ol_fn_fs_file_size(ol_string_t path) {
    FILE* f = fopen(path.data, "rb");
    if (f == NULL) return -1;
    int64_t size = -1;
    if (ol_fseek64(f, 0, SEEK_END) == 0) size = (int64_t)ol_ftell64(f);
    fclose(f);
    return size;
}

static inline bool ol_fn_fs_is_dir(ol_string_t path) {
#ifdef _WIN32
    DWORD attrs = GetFileAttributesA(path.data);
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat st;
    return stat(path.data, &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

static inline bool ol_fn_fs_is_file(ol_string_t path) {
#ifdef _WIN32
    DWORD attrs = GetFileAttributesA(path.data);
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    struct stat st;
    return stat(path.data, &st) == 0 && S_ISREG(st.st_mode);
#endif
}

/* JSON by text search: a key is found wherever it stands in double quotes. */
static inline bool ol_fn_json_is_valid(ol_string_t raw) {
    int64_t depth = 0;
    if (raw.len == 0) return false;
    for (size_t i = 0; i < raw.len; i++) {
        char c = raw.data[i];
        if (c == '{' || c == '[') depth++;
        if (c == '}' || c == ']') depth--;
    }
    return depth == 0 && (raw.data[0] == '{' || raw.data[0] == '[');
}

/* Start of the value after `"key"` and its separators; NULL when the key is
   absent or too long for the needle buffer. */
static inline const char* ol_json_find_value(ol_string_t raw, ol_string_t key) {
    char needle[256];
    if (raw.len == 0 || key.len == 0) return NULL;
    int n = snprintf(needle, sizeof needle, "\"%s\"", key.data);
    if (n < 0 || (size_t)n >= sizeof needle) return NULL;
    const char* at = strstr(raw.data, needle);
    if (at == NULL) return NULL;
    at += n;
    while (*at == ' ' || *at == ':' || *at == '\t' || *at == '\r' || *at == '\n') at++;
    return at;
}

static inline ol_string_t ol_fn_json_get_str(ol_string_t raw, ol_string_t key) {
    const char* at = ol_json_find_value(raw, key);
    if (at == NULL) return ol_str_empty();
    if (*at == '"') {
        const char* close = strchr(at + 1, '"');
        if (close == NULL) return ol_str_empty();
        return ol_str_from_bytes(at + 1, (size_t)(close - at - 1));
    }
    size_t len = strcspn(at, ",}]\r\n");
    return ol_str_from_bytes(at, len);
}

static inline int64_t ol_fn_json_get_int(ol_string_t raw, ol_string_t key) {
    return (int64_t)strtoll(ol_fn_json_get_str(raw, key).data, NULL, 10);
}

static inline double ol_fn_json_get_float(ol_string_t raw, ol_string_t key) {
    return strtod(ol_fn_json_get_str(raw, key).data, NULL);
}

static inline bool ol_fn_json_get_bool(ol_string_t raw, ol_string_t key) {
    return strcmp(ol_fn_json_get_str(raw, key).data, "true") == 0;
}

static inline ol_string_t ol_fn_json_get_type(ol_string_t raw, ol_string_t key) {
    const char* at = ol_json_find_value(raw, key);
    if (at == NULL) return ol_str_from_literal("undefined");
    if (*at == '"') return ol_str_from_literal("string");
    if (*at == '{') return ol_str_from_literal("object");
    if (*at == '[') return ol_str_from_literal("array");
    if (*at == 't' || *at == 'f') return ol_str_from_literal("bool");
    if (*at == 'n') return ol_str_from_literal("null");
    if (*at == '-' || (*at >= '0' && *at <= '9')) return ol_str_from_literal("number");
    return ol_str_from_literal("undefined");
}

static inline ol_string_t ol_fn_json_stringify_str(ol_string_t s) {
    return ol_str_concat(ol_str_concat(ol_str_from_literal("\""), s), ol_str_from_literal("\""));
}

static inline ol_string_t ol_fn_json_stringify_int(int64_t n) {
    char buf[32];
    snprintf(buf, sizeof buf, "%lld", (long long)n);
    return ol_str_from_literal(buf);
}

static inline ol_string_t ol_fn_json_stringify_bool(bool b) { return ol_str_from_literal(b ? "true" : "false"); }

static inline ol_string_t ol_fn_json_stringify_float(double f) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.6g", f);
    return ol_str_from_literal(buf);
}

static inline ol_string_t ol_fn_net_http_post(ol_string_t url, ol_string_t body, ol_string_t content_type) {
    (void)url;
    (void)body;
    (void)content_type;
    return ol_str_empty();
}

static inline ol_string_t ol_fn_net_url_encode(ol_string_t s) { return s; }
static inline ol_string_t ol_fn_net_url_decode(ol_string_t s) { return s; }

static inline double ol_fn_math_floor(double x) { return floor(x); }
static inline double ol_fn_math_ceil(double x) { return ceil(x); }
static inline double ol_fn_math_round(double x) { return round(x); }
static inline double ol_fn_math_atan2(double y, double x) { return atan2(y, x); }

static inline int64_t ol_fn_math_rand_int(int64_t min, int64_t max) {
    uint64_t raw = (uint64_t)rand();
    if (min >= max) return min;
    uint64_t span = (uint64_t)max - (uint64_t)min + 1u;
    if (span == 0) return (int64_t)raw;
    return (int64_t)((uint64_t)min + raw % span);
}

static inline double ol_fn_math_rand_float(void) { return (double)rand() / (double)RAND_MAX; }

static inline void ol_fn_os_sleep_ms(int64_t ms) {
    if (ms <= 0) return;
#ifdef _WIN32
    Sleep((DWORD)ms);
#else
    struct timespec ts;
    ts.tv_sec = (time_t)(ms / 1000);
    ts.tv_nsec = (long)(ms % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) != 0) {
    }
#endif
}

static inline int64_t ol_fn_os_time_ms(void) {
#ifdef _WIN32
    FILETIME ft;
    ULARGE_INTEGER t;
    GetSystemTimeAsFileTime(&ft);
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    return (int64_t)((t.QuadPart - 116444736000000000ULL) / 10000ULL);
#else
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec * 1000 + (int64_t)(ts.tv_nsec / 1000000L);
#endif
}

static inline int64_t ol_fn_time_now_ms(void) { return ol_fn_os_time_ms(); }
static inline int64_t ol_fn_time_now_sec(void) { return ol_fn_os_time_ms() / 1000; }

/* --- Test & Assertion Builtins (Phase 14) & Exception Throwing (Phase 17) --- */
static inline void ol_throw(ol_string_t msg) {
    const char* text = msg.data != NULL ? msg.data : "";
    if (ol_current_try != NULL) {
        size_t len = msg.data != NULL ? msg.len : 0;
        if (len > sizeof ol_current_try->err_msg - 1) len = sizeof ol_current_try->err_msg - 1;
        if (len > 0) memcpy(ol_current_try->err_msg, text, len);
        ol_current_try->err_msg[len] = '\0';
        longjmp(ol_current_try->env, 1);
    }
    fflush(stdout);
    fprintf(stderr, "Uncaught Exception: %s\n", text);
    exit(1);
}

static inline void ol_fn_panic(ol_string_t msg) { ol_throw(msg); }

static inline void ol_fn_assert(bool cond, ol_string_t msg) {
    if (cond) return;
    ol_throw(msg.len > 0 ? msg : ol_str_from_literal("assertion failed"));
}

static inline void ol_fn_assert_eq(int64_t actual, int64_t expected) {
    if (actual != expected) {
        ol_throw_fmt("Assertion failed: expected %lld, got %lld", (long long)expected, (long long)actual);
    }
}

static inline void ol_fn_assert_ne(int64_t actual, int64_t expected) {
    if (actual == expected) {
        ol_throw_fmt("Assertion failed: expected values to differ, but both were %lld", (long long)actual, 0);
    }
}
