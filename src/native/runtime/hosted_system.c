
/* --- OS Runtime Support --- */
#ifdef _WIN32
#include <direct.h>
#include <process.h>
#define ol_getpid _getpid
#else
#include <sys/wait.h>
#include <unistd.h>
#define ol_getpid getpid
#endif

/* Names, folder entries, arguments and environment values are UTF-8 texts.
   On Windows they cross into the system as UTF-16 through the wide calls
   (the others would read and write them in the ANSI code page); elsewhere
   their bytes go as they are. */
#ifdef _WIN32
/* The UTF-16 form of NUL-ended UTF-8 text; NULL for NULL. */
static inline wchar_t* ol_wide(const char* text) {
    if (text == NULL) return NULL;
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    if (n <= 0) return NULL;
    wchar_t* wide = (wchar_t*)ol_alloc_bytes((size_t)n * sizeof(wchar_t));
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, n) != n) {
        ol_free(wide);
        return NULL;
    }
    return wide;
}

/* A path as the wide calls take it; NULL when it holds a NUL (it names
   nothing then). */
static inline wchar_t* ol_wide_path(ol_string_t path) { return ol_wide(ol_str_path(path)); }

/* UTF-16 from the system as a program's text: an unpaired surrogate reads
   as U+FFFD, as any malformed byte from outside does. */
static inline ol_string_t ol_str_from_wide(const wchar_t* wide) {
    int n = wide != NULL ? WideCharToMultiByte(CP_UTF8, 0, wide, -1, NULL, 0, NULL, NULL) : 0;
    if (n <= 1) return ol_str_empty();
    char* text = (char*)ol_alloc_bytes((size_t)n);
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, n, NULL, NULL) != n) {
        ol_free(text);
        return ol_str_empty();
    }
    return ol_str_from_outside(ol_str_make(text, (size_t)n - 1));
}
#endif

/* Opens a file for reading ("rb"), writing from empty ("wb") or appending
   ("ab"); NULL when it cannot be opened or the path holds a NUL. Like every
   handle the runtime opens, it is close-on-exec (not inherited on Windows):
   a command started with os_exec holds none of the program's files or
   sockets, which would otherwise stay open for as long as it runs. */
static inline FILE* ol_open_file(ol_string_t path, const char* mode) {
#ifdef _WIN32
    wchar_t* name = ol_wide_path(path);
    if (name == NULL) return NULL;
    FILE* f = _wfopen(name, mode[0] == 'r' ? L"rbN" : mode[0] == 'w' ? L"wbN" : L"abN");
    ol_free(name);
    return f;
#else
    const char* name = ol_str_path(path);
    if (name == NULL) return NULL;
    int flags = mode[0] == 'r'   ? O_RDONLY
                : mode[0] == 'w' ? O_WRONLY | O_CREAT | O_TRUNC
                                 : O_WRONLY | O_CREAT | O_APPEND;
    int fd;
    do {
        fd = open(name, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return NULL;
    FILE* f = fdopen(fd, mode);
    if (f == NULL) close(fd);
    return f;
#endif
}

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

/* The folder's whole path, however long: the room doubles until it fits. */
static inline ol_string_t ol_fn_os_get_cwd(void) {
    size_t cap = 1024;
    for (;;) {
#ifdef _WIN32
        wchar_t* buf = (wchar_t*)ol_alloc_bytes(cap * sizeof(wchar_t));
        if (_wgetcwd(buf, (int)cap) != NULL) {
            ol_string_t s = ol_str_from_wide(buf);
#else
        char* buf = (char*)ol_alloc_bytes(cap);
        if (getcwd(buf, cap) != NULL) {
            ol_string_t s = ol_str_from_outside(ol_str_from_literal(buf));
#endif
            ol_free(buf);
            return s;
        }
        ol_free(buf);
        if (errno != ERANGE || cap >= ((size_t)1 << 30)) return ol_str_empty();
        cap *= 2;
    }
}

/* A name holding "=" names no variable (the C library would match it
   against the start of another variable's value). */
static inline ol_string_t ol_fn_os_get_env(ol_string_t key) {
    const char* name = ol_str_path(key);
    if (name == NULL || name[0] == '\0' || strchr(name, '=') != NULL) return ol_str_empty();
#ifdef _WIN32
    /* The process's own block, which os_set_env changes and every command
       started with os_exec inherits. */
    wchar_t* wide_name = ol_wide(name);
    ol_string_t value = ol_str_empty();
    DWORD room = wide_name != NULL ? GetEnvironmentVariableW(wide_name, NULL, 0) : 0;
    while (room > 0) {
        wchar_t* buf = (wchar_t*)ol_alloc_bytes((size_t)room * sizeof(wchar_t));
        DWORD got = GetEnvironmentVariableW(wide_name, buf, room);
        if (got < room) {
            if (got > 0) value = ol_str_from_wide(buf);
            room = 0;
        } else {
            room = got; /* changed by another thread meanwhile: larger now */
        }
        ol_free(buf);
    }
    ol_free(wide_name);
    return value;
#else
    const char* value = getenv(name);
    return value != NULL ? ol_str_from_outside(ol_str_from_literal(value)) : ol_str_empty();
#endif
}

static inline bool ol_fn_os_set_env(ol_string_t key, ol_string_t value) {
    const char* k = ol_str_path(key);
    const char* v = ol_str_path(value);
    if (k == NULL || v == NULL) return false;
#ifdef _WIN32
    if (k[0] == '\0' || strchr(k, '=') != NULL) return false;
    wchar_t* wide_key = ol_wide(k);
    wchar_t* wide_value = ol_wide(v);
    bool ok = wide_key != NULL && wide_value != NULL && SetEnvironmentVariableW(wide_key, wide_value) != 0;
    ol_free(wide_key);
    ol_free(wide_value);
    return ok;
#else
    return setenv(k, v, 1) == 0;
#endif
}

/* The command's exit status as the machine gives it: its exit code (on
   Windows the process's exit code, as a signed 32-bit value), on POSIX 128 +
   N for a command ended by signal N, and -1 when no command interpreter
   could be started or the line holds a NUL. */
static inline int64_t ol_fn_os_exec(ol_string_t command) {
    const char* line = ol_str_path(command);
    if (line == NULL) return -1;
    fflush(stdout);
#ifdef _WIN32
    wchar_t* wide = ol_wide(line);
    if (wide == NULL) return -1;
    int64_t status = (int64_t)_wsystem(wide);
    ol_free(wide);
    return status;
#else
    int status = system(line);
    if (status == -1) return -1;
    if (WIFEXITED(status)) return (int64_t)WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + (int64_t)WTERMSIG(status);
    return -1;
#endif
}

/* Whether anything is at the path (links followed), as the file system
   tells it: a file the program may not read, or a pipe no one writes to,
   is there all the same, and nothing is opened to find out. */
static inline bool ol_fn_os_file_exists(ol_string_t path) {
#ifdef _WIN32
    wchar_t* name = ol_wide_path(path);
    bool found = name != NULL && GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
    ol_free(name);
    return found;
#else
    const char* name = ol_str_path(path);
    struct stat st;
    return name != NULL && stat(name, &st) == 0;
#endif
}

/* Removes a file (or a link itself), never a folder. */
static inline bool ol_fn_os_remove_file(ol_string_t path) {
#ifdef _WIN32
    wchar_t* name = ol_wide_path(path);
    bool ok = name != NULL && DeleteFileW(name) != 0;
    ol_free(name);
    return ok;
#else
    const char* name = ol_str_path(path);
    return name != NULL && unlink(name) == 0;
#endif
}

static inline int64_t ol_fn_os_get_pid(void) { return (int64_t)ol_getpid(); }

static inline void ol_fn_os_exit(int64_t code) {
    fflush(stdout);
    exit((int)code);
}

static inline ol_array_t ol_fn_os_get_args(void) {
    ol_array_t a = {NULL, 0};
    if (ol_saved_argc <= 0 || ol_saved_argv == NULL) return a;
#ifdef _WIN32
    /* The command line as the system holds it, in UTF-16. */
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != NULL && count > 0) {
        a = ol_array_create((size_t)count, NULL);
        for (int i = 0; i < count; i++) a.data[i] = ol_str_box(ol_str_from_wide(wide[i]));
        LocalFree(wide);
        return a;
    }
    if (wide != NULL) LocalFree(wide);
#endif
    a = ol_array_create((size_t)ol_saved_argc, NULL);
    for (int i = 0; i < ol_saved_argc; i++) a.data[i] = ol_str_box(ol_str_from_outside(ol_str_from_literal(ol_saved_argv[i])));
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

/* The most a whole-file read takes, as on the other engines: a longer file,
   or a stream that goes on past it (/dev/zero), reads as nothing. */
#define OL_READ_LIMIT ((size_t)1 << 30)

/* The whole file at `path`, read to its end whatever size the system
   reports (a pipe, a FIFO or a /proc file reports none or 0 and still holds
   bytes), NUL-ended, with its length in *len; NULL when it cannot be opened
   or read, or holds more than `limit` bytes. The size a regular file
   reports only says how much room to take first. */
static inline char* ol_read_whole_file(ol_string_t path, size_t limit, size_t* len) {
    FILE* f = ol_open_file(path, "rb");
    if (f == NULL) return NULL;
    int64_t reported = -1;
    if (ol_fseek64(f, 0, SEEK_END) == 0) {
        reported = (int64_t)ol_ftell64(f);
        if ((reported > 0 && (uint64_t)reported > limit) || ol_fseek64(f, 0, SEEK_SET) != 0) {
            fclose(f);
            return NULL;
        }
    }
    clearerr(f);
    /* One byte more than reported, so that the first read already meets the end. */
    size_t room = reported > 0 ? (size_t)reported + 1 : 4096;
    if (room > limit + 1) room = limit + 1;
    char* data = (char*)ol_alloc_bytes(room + 1);
    size_t got = 0;
    for (;;) {
        got += fread(data + got, 1, room - got, f);
        if (got < room || got > limit) break;
        room = room > (limit + 1) / 2 ? limit + 1 : room * 2;
        data = (char*)ol_realloc_bytes(data, room + 1);
    }
    bool failed = ferror(f) != 0 || got > limit;
    fclose(f);
    if (failed) {
        ol_free(data);
        return NULL;
    }
    data[got] = '\0';
    *len = got;
    return data;
}

static inline ol_string_t ol_fn_fs_read_to_string(ol_string_t path) {
    size_t len = 0;
    char* data = ol_read_whole_file(path, OL_READ_LIMIT, &len);
    return data == NULL ? ol_str_empty() : ol_str_from_outside(ol_str_make(data, len));
}

/* Closes a file that was written to: true when `written` (every write so
   far succeeded) and the flush and the close succeed too; a full disk often
   shows only there, when the buffered bytes go out. */
static inline bool ol_close_written(FILE* f, bool written) {
    if (fflush(f) != 0) written = false;
    if (fclose(f) != 0) written = false;
    return written;
}

static inline bool ol_write_file(ol_string_t path, ol_string_t content, const char* mode) {
    FILE* f = ol_open_file(path, mode);
    if (f == NULL) return false;
    return ol_close_written(f, content.len == 0 || fwrite(content.data, 1, content.len, f) == content.len);
}

static inline bool ol_fn_fs_write_to_string(ol_string_t path, ol_string_t content) {
    return ol_write_file(path, content, "wb");
}

static inline bool ol_fn_fs_append_to_string(ol_string_t path, ol_string_t content) {
    return ol_write_file(path, content, "ab");
}

static inline bool ol_fn_fs_file_exists(ol_string_t path) { return ol_fn_os_file_exists(path); }
static inline bool ol_fn_fs_remove_file(ol_string_t path) { return ol_fn_os_remove_file(path); }

/* Whether a folder is at the path (links followed). */
#ifdef _WIN32
static inline bool ol_is_folder(const wchar_t* name) {
    DWORD attrs = GetFileAttributesW(name);
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
#else
static inline bool ol_is_folder(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

/* Makes the folder and every missing folder above it, as the other engines
   do: true when a folder is there afterwards, whether made now or before;
   false when it cannot be (a file stands on the way, say). Each leading
   part of the path is made in turn; one that exists already, or that names
   no folder of its own (a drive, a root), fails harmlessly. */
static inline bool ol_fn_fs_create_dir(ol_string_t path) {
#ifdef _WIN32
    wchar_t* name = ol_wide_path(path);
    if (name == NULL || name[0] == L'\0') {
        ol_free(name);
        return false;
    }
    for (wchar_t* at = name + 1; *at != L'\0'; at++) {
        if ((*at == L'\\' || *at == L'/') && at[-1] != L'\\' && at[-1] != L'/') {
            wchar_t cut = *at;
            *at = L'\0';
            CreateDirectoryW(name, NULL);
            *at = cut;
        }
    }
    CreateDirectoryW(name, NULL);
    bool made = ol_is_folder(name);
    ol_free(name);
    return made;
#else
    const char* name = ol_str_path(path);
    if (name == NULL || name[0] == '\0') return false;
    size_t len = strlen(name);
    char* part = (char*)ol_alloc_bytes(len + 1);
    memcpy(part, name, len + 1);
    for (size_t i = 1; i < len; i++) {
        if (part[i] == '/' && part[i - 1] != '/') {
            part[i] = '\0';
            mkdir(part, 0777);
            part[i] = '/';
        }
    }
    mkdir(part, 0777);
    ol_free(part);
    return ol_is_folder(name);
#endif
}

static inline ol_array_t ol_fn_fs_list_dir(ol_string_t path) {
    ol_array_t empty = {NULL, 0};
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    wchar_t* dir = ol_wide_path(path);
    if (dir == NULL) return empty;
    size_t path_len = wcslen(dir);
    wchar_t* pattern = (wchar_t*)ol_alloc_bytes((path_len + 3) * sizeof(wchar_t));
    memcpy(pattern, dir, path_len * sizeof(wchar_t));
    memcpy(pattern + path_len, L"\\*", 3 * sizeof(wchar_t));
    ol_free(dir);
    HANDLE h = FindFirstFileW(pattern, &found);
    ol_free(pattern);
    if (h == INVALID_HANDLE_VALUE) return empty;
    ol_str_list_builder_t b = ol_str_list_start(16);
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) {
            ol_str_list_push(&b, ol_str_from_wide(found.cFileName));
        }
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return b.list;
#else
    const char* name = ol_str_path(path);
    if (name == NULL) return empty;
    int fd;
    do {
        fd = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return empty;
    DIR* dir = fdopendir(fd);
    struct dirent* entry;
    if (dir == NULL) {
        close(fd);
        return empty;
    }
    ol_str_list_builder_t b = ol_str_list_start(16);
    while ((entry = readdir(dir)) != NULL) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            ol_str_list_push(&b, ol_str_from_outside(ol_str_from_literal(entry->d_name)));
        }
    }
    closedir(dir);
    return b.list;
#endif
}

#ifdef _WIN32
/* The identity of the file at `path` (links followed); false when it cannot be read. */
static inline bool ol_file_identity(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* info) {
    HANDLE h = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, NULL);
    bool ok;
    if (h == INVALID_HANDLE_VALUE) return false;
    ok = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return ok;
}
#endif

/* Whether a copy from `src` to `dst` can start: the source is a regular file,
   the destination is missing or a regular file (a copy replaces a file's
   contents, as on the other engines, never a device or a folder), and it is
   not the source under another name, which opening it for writing would
   empty. */
static inline bool ol_copy_can_start(ol_string_t src, ol_string_t dst) {
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION from, to;
    wchar_t* source = ol_wide_path(src);
    wchar_t* target = ol_wide_path(dst);
    bool ok = source != NULL && target != NULL && ol_file_identity(source, &from) &&
              (from.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (ok && ol_file_identity(target, &to)) {
        ok = (to.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
             !(from.dwVolumeSerialNumber == to.dwVolumeSerialNumber && from.nFileIndexHigh == to.nFileIndexHigh &&
               from.nFileIndexLow == to.nFileIndexLow);
    }
    ol_free(source);
    ol_free(target);
    return ok;
#else
    struct stat from, to;
    const char* source = ol_str_path(src);
    const char* target = ol_str_path(dst);
    if (source == NULL || target == NULL) return false;
    if (stat(source, &from) != 0 || !S_ISREG(from.st_mode)) return false;
    if (stat(target, &to) != 0) return true;
    return S_ISREG(to.st_mode) && !(from.st_dev == to.st_dev && from.st_ino == to.st_ino);
#endif
}

static inline bool ol_fn_fs_copy_file(ol_string_t src, ol_string_t dst) {
    char block[4096];
    size_t got;
    bool ok = true;
    if (!ol_copy_can_start(src, dst)) return false;
    FILE* in = ol_open_file(src, "rb");
    if (in == NULL) return false;
    FILE* out = ol_open_file(dst, "wb");
    if (out == NULL) {
        fclose(in);
        return false;
    }
    while (ok && (got = fread(block, 1, sizeof block, in)) > 0) ok = fwrite(block, 1, got, out) == got;
    if (ferror(in)) ok = false;
    fclose(in);
    return ol_close_written(out, ok);
}

/* Renames; an existing file at the destination is replaced, on Windows too. */
static inline bool ol_fn_fs_move_file(ol_string_t src, ol_string_t dst) {
#ifdef _WIN32
    wchar_t* from = ol_wide_path(src);
    wchar_t* to = ol_wide_path(dst);
    bool ok = from != NULL && to != NULL && MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
    ol_free(from);
    ol_free(to);
    return ok;
#else
    const char* from = ol_str_path(src);
    const char* to = ol_str_path(dst);
    return from != NULL && to != NULL && rename(from, to) == 0;
#endif
}

/* The size the path's metadata gives (links followed; 0 for a folder, as
   on the other engines), without opening the file: opening a FIFO would
   wait for a writer. */
static inline int64_t ol_fn_fs_file_size(ol_string_t path) {
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION info;
    wchar_t* name = ol_wide_path(path);
    bool found = name != NULL && ol_file_identity(name, &info);
    ol_free(name);
    if (!found) return -1;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
    uint64_t size = ((uint64_t)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    return size > (uint64_t)INT64_MAX ? -1 : (int64_t)size;
#else
    struct stat st;
    const char* name = ol_str_path(path);
    if (name == NULL || stat(name, &st) != 0) return -1;
    return (int64_t)st.st_size;
#endif
}

static inline bool ol_fn_fs_is_dir(ol_string_t path) {
#ifdef _WIN32
    wchar_t* name = ol_wide_path(path);
    bool folder = name != NULL && ol_is_folder(name);
    ol_free(name);
    return folder;
#else
    const char* name = ol_str_path(path);
    return name != NULL && ol_is_folder(name);
#endif
}

static inline bool ol_fn_fs_is_file(ol_string_t path) {
#ifdef _WIN32
    wchar_t* name = ol_wide_path(path);
    DWORD attrs = name != NULL ? GetFileAttributesW(name) : INVALID_FILE_ATTRIBUTES;
    ol_free(name);
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    const char* name = ol_str_path(path);
    if (name == NULL) return false;
    struct stat st;
    return stat(name, &st) == 0 && S_ISREG(st.st_mode);
#endif
}

/* JSON as the other engines read it: a query reads the document, which must
   be one valid JSON value, then follows a path such as "user.tags[1]" (keys
   between dots, list indexes in brackets; an empty path is the document
   itself). A document that does not read, or a path that finds nothing or a
   value of another kind, gives the operation's default. The documents read
   last are kept with an index of their values (ol_json_index_t), so the
   queries that follow on the same text cost their path. */
#define OL_JSON_END 0xFFFFFFFEu
#define OL_JSON_MAX_DEPTH 512

typedef struct {
    ol_string_t text;
    size_t pos;
    int depth;
} ol_json_in_t;

/* The next character (a malformed byte reads as U+FFFD), or OL_JSON_END. */
static inline uint32_t ol_json_peek(const ol_json_in_t* in, size_t* after) {
    uint32_t cp;
    if (in->pos >= in->text.len) {
        *after = in->pos;
        return OL_JSON_END;
    }
    cp = ol_str_char_at(in->text, in->pos, after);
    return cp == OL_NOT_UTF8 ? 0xFFFD : cp;
}

static inline uint32_t ol_json_next(ol_json_in_t* in) {
    size_t after;
    uint32_t cp = ol_json_peek(in, &after);
    in->pos = after;
    return cp;
}

static inline void ol_json_skip_ws(ol_json_in_t* in) {
    size_t after;
    while (ol_unicode_white_space(ol_json_peek(in, &after))) in->pos = after;
}

static inline int ol_json_hex(uint32_t c) {
    if (c >= '0' && c <= '9') return (int)(c - '0');
    if (c >= 'a' && c <= 'f') return (int)(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return (int)(c - 'A' + 10);
    return -1;
}

/* The four hex digits of a \u escape at `at`, or -1. */
static inline int32_t ol_json_hex4(const ol_json_in_t* in, size_t at) {
    int32_t cp = 0;
    if (in->text.len - at < 4) return -1;
    for (size_t i = 0; i < 4; i++) {
        int v = ol_json_hex((unsigned char)in->text.data[at + i]);
        if (v < 0) return -1;
        cp = cp * 16 + v;
    }
    return cp;
}

/* A string from its opening quote, its text (escapes decoded) into `out`
   when it is not NULL. Escapes other than b f n r t u stand for the letter
   itself. A \u escape of a high surrogate half directly followed by one of a
   low half is their one character; a half without its partner gives U+FFFD
   and what follows is read on its own. */
static inline bool ol_json_string(ol_json_in_t* in, ol_buf_t* out) {
    in->pos++;
    for (;;) {
        uint32_t c = ol_json_next(in);
        if (c == OL_JSON_END) return false;
        if (c == '"') return true;
        if (c == '\\') {
            c = ol_json_next(in);
            if (c == OL_JSON_END) return false;
            if (c == 'b') c = '\b';
            else if (c == 'f') c = '\f';
            else if (c == 'n') c = '\n';
            else if (c == 'r') c = '\r';
            else if (c == 't') c = '\t';
            else if (c == 'u') {
                uint32_t cp = 0;
                for (int i = 0; i < 4; i++) {
                    int v = ol_json_hex(ol_json_next(in));
                    if (v < 0) return false;
                    cp = cp * 16 + (uint32_t)v;
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    int32_t low = in->text.len - in->pos >= 6 && in->text.data[in->pos] == '\\' &&
                                          in->text.data[in->pos + 1] == 'u'
                                      ? ol_json_hex4(in, in->pos + 2)
                                      : -1;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        in->pos += 6;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32_t)(low - 0xDC00);
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                c = cp;
            }
        }
        if (out != NULL) ol_buf_put_utf8(out, c);
    }
}

static inline bool ol_json_digit(char c) { return c >= '0' && c <= '9'; }

/* A number read: its double, and for an integer literal that fits an Int
   (minus zero aside, which keeps its sign as a float) its exact value. An
   integer literal beyond Int's range is `beyond_int`: it is written with its
   own digits. */
typedef struct {
    double value;
    int64_t exact;
    bool is_exact;
    bool beyond_int;
} ol_json_num_t;

/* A number: the characters of [0-9+-.eE] from here, in the float syntax
   [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits]. Too large
   a magnitude reads as an infinity, too small as zero. */
static inline bool ol_json_number(ol_json_in_t* in, ol_json_num_t* num) {
    const char* t = in->text.data + in->pos;
    size_t n = 0, i = 0, mantissa = 0, digits;
    char* copy;
    while (in->pos + n < in->text.len && (ol_json_digit(t[n]) || t[n] == '+' || t[n] == '-' || t[n] == '.' ||
                                          t[n] == 'e' || t[n] == 'E'))
        n++;
    if (i < n && (t[i] == '+' || t[i] == '-')) i++;
    while (i < n && ol_json_digit(t[i])) i++, mantissa++;
    if (i < n && t[i] == '.') {
        i++;
        while (i < n && ol_json_digit(t[i])) i++, mantissa++;
    }
    if (mantissa == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        i++;
        if (i < n && (t[i] == '+' || t[i] == '-')) i++;
        for (digits = 0; i < n && ol_json_digit(t[i]); digits++) i++;
        if (digits == 0) return false;
    }
    if (i != n) return false;
    in->pos += n;
    if (num != NULL) {
        bool negative = t[0] == '-';
        uint64_t magnitude = 0;
        bool integer = true, wide = false;
        num->is_exact = false;
        num->beyond_int = false;
        for (i = (t[0] == '-' || t[0] == '+') ? 1 : 0; i < n && integer; i++) {
            uint64_t d = (uint64_t)(t[i] - '0');
            if (!ol_json_digit(t[i])) {
                integer = false;
            } else if (wide || magnitude > (UINT64_MAX - d) / 10) {
                wide = true;
            } else {
                magnitude = magnitude * 10 + d;
            }
        }
        if (integer && !wide &&
            (negative ? magnitude != 0 && magnitude <= (uint64_t)INT64_MAX + 1 : magnitude <= INT64_MAX)) {
            num->is_exact = true;
            num->exact = negative ? (int64_t)(0 - magnitude) : (int64_t)magnitude;
        } else if (integer && (wide || magnitude > (uint64_t)INT64_MAX)) {
            num->beyond_int = true;
        }
        copy = ol_str_from_bytes(t, n).data;
        num->value = strtod(copy, NULL);
        ol_free(copy);
    }
    return true;
}

static inline bool ol_json_word(ol_json_in_t* in, const char* word) {
    size_t n = strlen(word);
    if (in->text.len - in->pos < n || memcmp(in->text.data + in->pos, word, n) != 0) return false;
    in->pos += n;
    return true;
}

/* A Float as the machine displays it: the fewest digits that read back to
   the same double, written without an exponent ("-0", "NaN", "inf"). */
static inline ol_string_t ol_float_text(double v) {
    char buf[64];
    ol_buf_t out = {NULL, 0, 0};
    if (isnan(v)) return ol_str_from_literal("NaN");
    if (isinf(v)) return ol_str_from_literal(v < 0 ? "-inf" : "inf");
    /* The shortest digits D (value D * 10^e) at the first precision where the
       nearest D, or the one beside it, reads back to v. */
    unsigned long long d = 0;
    int e = 0;
    for (int prec = 1; prec <= 17; prec++) {
        char* mark;
        bool found = false;
        snprintf(buf, sizeof buf, "%.*e", prec - 1, fabs(v));
        d = 0;
        for (mark = buf; *mark != 'e'; mark++)
            if (ol_json_digit(*mark)) d = d * 10 + (unsigned long long)(*mark - '0');
        e = atoi(mark + 1) - (prec - 1);
        for (int step = 0; step < 3 && !found; step++) {
            unsigned long long c = step == 0 ? d : step == 1 ? d + 1 : d - 1;
            char probe[64];
            snprintf(probe, sizeof probe, "%llue%d", c, e);
            if (strtod(probe, NULL) == fabs(v)) {
                d = c;
                found = true;
            }
        }
        if (found) break;
    }
    while (d % 10 == 0 && d > 0) d /= 10, e++;
    char digits[32];
    int len = snprintf(digits, sizeof digits, "%llu", d);
    int whole = len + e; /* digits before the point */
    if (signbit(v)) ol_buf_putc(&out, '-');
    if (whole <= 0) {
        ol_buf_put(&out, "0.", 2);
        for (int i = whole; i < 0; i++) ol_buf_putc(&out, '0');
        ol_buf_put(&out, digits, (size_t)len);
    } else if (whole >= len) {
        ol_buf_put(&out, digits, (size_t)len);
        for (int i = len; i < whole; i++) ol_buf_putc(&out, '0');
    } else {
        ol_buf_put(&out, digits, (size_t)whole);
        ol_buf_putc(&out, '.');
        ol_buf_put(&out, digits + whole, (size_t)(len - whole));
    }
    return ol_buf_finish(&out);
}

/* The compact text of a number: a whole number below 10^15 as an integer, a
   larger one with all its digits, any other with the fewest digits that read
   back to the same double, without an exponent. JSON has no NaN or infinity:
   those write null. */
static inline ol_string_t ol_json_number_text(double v) {
    char buf[64];
    ol_buf_t out = {NULL, 0, 0};
    if (!isfinite(v)) return ol_str_from_literal("null");
    if (v == trunc(v)) {
        if (fabs(v) < 1e15 && !(v == 0 && signbit(v))) {
            snprintf(buf, sizeof buf, "%lld", (long long)v);
            return ol_str_from_literal(buf);
        }
        /* Exactly: the 53-bit mantissa doubled `exp` times in base 10^9 limbs. */
        uint32_t limbs[40];
        size_t count = 1;
        int exp = 0;
        double m = frexp(fabs(v), &exp);
        uint64_t whole = (uint64_t)ldexp(m, 53);
        exp -= 53;
        while (exp < 0) whole >>= 1, exp++;
        limbs[0] = (uint32_t)(whole % 1000000000u);
        whole /= 1000000000u;
        while (whole > 0) {
            limbs[count++] = (uint32_t)(whole % 1000000000u);
            whole /= 1000000000u;
        }
        for (; exp > 0; exp--) {
            uint32_t carry = 0;
            for (size_t i = 0; i < count; i++) {
                uint64_t d = (uint64_t)limbs[i] * 2 + carry;
                limbs[i] = (uint32_t)(d % 1000000000u);
                carry = (uint32_t)(d / 1000000000u);
            }
            if (carry > 0) limbs[count++] = carry;
        }
        if (signbit(v)) ol_buf_putc(&out, '-');
        snprintf(buf, sizeof buf, "%u", (unsigned)limbs[count - 1]);
        ol_buf_put(&out, buf, strlen(buf));
        for (size_t i = count - 1; i-- > 0;) {
            snprintf(buf, sizeof buf, "%09u", (unsigned)limbs[i]);
            ol_buf_put(&out, buf, 9);
        }
        return ol_buf_finish(&out);
    }
    return ol_float_text(v);
}

/* A string's text in double quotes with the quote, the backslash and every
   control character escaped. */
static inline void ol_json_put_quoted(ol_buf_t* out, const char* s, size_t len) {
    static const char hex[] = "0123456789abcdef";
    ol_buf_putc(out, '"');
    for (size_t i = 0; i < len; i++) {
        unsigned char c = (unsigned char)s[i];
        if (c == '"') ol_buf_put(out, "\\\"", 2);
        else if (c == '\\') ol_buf_put(out, "\\\\", 2);
        else if (c == '\b') ol_buf_put(out, "\\b", 2);
        else if (c == '\t') ol_buf_put(out, "\\t", 2);
        else if (c == '\n') ol_buf_put(out, "\\n", 2);
        else if (c == '\f') ol_buf_put(out, "\\f", 2);
        else if (c == '\r') ol_buf_put(out, "\\r", 2);
        else if (c < 0x20) {
            char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            ol_buf_put(out, u, 6);
        } else {
            ol_buf_putc(out, (char)c);
        }
    }
    ol_buf_putc(out, '"');
}

/* Every digit of the Int, exactly. */
static inline ol_string_t ol_fn_json_stringify_int(int64_t n) {
    char buf[20];
    char* start = ol_int_digits(buf + sizeof buf, n);
    return ol_str_from_bytes(start, (size_t)(buf + sizeof buf - start));
}

/* The index of a document: one node per value, keys of objects included,
   in document order (a member's value is the node after its key's); each
   array's items and each object's keys as node numbers in `kids`. An object
   of OL_JSON_SORTED_FROM members or more is searched through its keys
   sorted by their bytes (equal keys in document order), made in `order` the
   first time it is searched; a smaller one, or one with a key written with
   escapes or bytes that are not UTF-8, is scanned. The tables hold no
   address, the index itself the tables'. */
#define OL_JSON_SORTED_FROM 16
#define OL_JSON_UNSORTED SIZE_MAX

typedef struct {
    size_t start; /* where the value's first character is */
    size_t kids;  /* an array or object: its first entry in `kids`; a key: 1 when it is not plain */
    size_t count; /* an array's items, an object's members; a key: its bytes between the quotes */
    size_t order; /* a large object: its first entry in `order` plus one, 0 before it is made */
} ol_json_node_t;

typedef struct {
    bool ok; /* the text was one whole document */
    ol_json_node_t* nodes;
    size_t node_count, node_cap;
    size_t* kids;
    size_t kid_count, kid_cap;
    size_t* order;
    size_t order_count, order_cap;
    size_t* pending; /* while reading: the entries of the open arrays and objects */
    size_t pending_count, pending_cap;
} ol_json_index_t;

/* Room for `more` entries of `size` bytes past `count` in `*table`. */
static inline void ol_json_room(void** table, size_t* cap, size_t count, size_t more, size_t size) {
    if (count + more <= *cap) return;
    size_t next = *cap < 64 ? 64 : *cap;
    while (next < count + more) {
        if (next > SIZE_MAX / 2 / size) ol_out_of_memory();
        next *= 2;
    }
    *table = ol_realloc_bytes(*table, next * size);
    *cap = next;
}

static inline void ol_json_pend(ol_json_index_t* idx, size_t node) {
    ol_json_room((void**)&idx->pending, &idx->pending_cap, idx->pending_count, 1, sizeof(size_t));
    idx->pending[idx->pending_count++] = node;
}

/* A key is plain when its bytes are its text: no escape, only UTF-8. */
static inline bool ol_json_plain(ol_string_t text, size_t from, size_t len) {
    size_t after;
    for (size_t p = from; p < from + len; p = after) {
        if (text.data[p] == '\\' || ol_str_char_at(text, p, &after) == OL_NOT_UTF8) return false;
    }
    return true;
}

/* One value from here (white space before it skipped): checked, written in
   compact form into `out` when it is not NULL, and its nodes added to `idx`
   when that is not NULL. */
static inline bool ol_json_value(ol_json_in_t* in, ol_buf_t* out, ol_json_index_t* idx) {
    size_t after;
    uint32_t c;
    ol_json_node_t* node = NULL;
    size_t pending = 0;
    ol_json_skip_ws(in);
    c = ol_json_peek(in, &after);
    if (idx != NULL) {
        ol_json_room((void**)&idx->nodes, &idx->node_cap, idx->node_count, 1, sizeof(ol_json_node_t));
        node = &idx->nodes[idx->node_count++];
        memset(node, 0, sizeof *node);
        node->start = in->pos;
        pending = idx->pending_count;
    }
    if (c == '"') {
        ol_buf_t text = {NULL, 0, 0};
        bool ok = ol_json_string(in, out != NULL ? &text : NULL);
        if (ok && out != NULL) ol_json_put_quoted(out, text.data, text.len);
        ol_free(text.data);
        if (node != NULL) node->count = in->pos - node->start - 2;
        return ok;
    }
    if (c == '[' || c == '{') {
        uint32_t close = c == '[' ? ']' : '}';
        bool first = true;
        size_t number = idx != NULL ? idx->node_count - 1 : 0;
        if (in->depth >= OL_JSON_MAX_DEPTH) return false;
        in->depth++;
        in->pos = after;
        if (out != NULL) ol_buf_putc(out, (char)c);
        ol_json_skip_ws(in);
        if (ol_json_peek(in, &after) == close) {
            in->pos = after;
        } else {
            for (;;) {
                if (!first && out != NULL) ol_buf_putc(out, ',');
                first = false;
                if (close == '}') {
                    ol_json_skip_ws(in);
                    if (idx != NULL) ol_json_pend(idx, idx->node_count);
                    if (ol_json_peek(in, &after) != '"' || !ol_json_value(in, out, idx)) return false;
                    if (idx != NULL) {
                        ol_json_node_t* key = &idx->nodes[idx->node_count - 1];
                        key->kids = ol_json_plain(in->text, key->start + 1, key->count) ? 0 : 1;
                    }
                    ol_json_skip_ws(in);
                    if (ol_json_next(in) != ':') return false;
                    if (out != NULL) ol_buf_putc(out, ':');
                } else if (idx != NULL) {
                    ol_json_skip_ws(in);
                    ol_json_pend(idx, idx->node_count);
                }
                if (!ol_json_value(in, out, idx)) return false;
                ol_json_skip_ws(in);
                c = ol_json_next(in);
                if (c == close) break;
                if (c != ',') return false;
                ol_json_skip_ws(in);
            }
        }
        in->depth--;
        if (out != NULL) ol_buf_putc(out, (char)close);
        if (idx != NULL) {
            /* The entries move from the open ones to the array's or object's own. */
            size_t n = idx->pending_count - pending;
            ol_json_room((void**)&idx->kids, &idx->kid_cap, idx->kid_count, n, sizeof(size_t));
            if (n > 0) memcpy(idx->kids + idx->kid_count, idx->pending + pending, n * sizeof(size_t));
            idx->nodes[number].kids = idx->kid_count;
            idx->nodes[number].count = n;
            idx->kid_count += n;
            idx->pending_count = pending;
        }
        return true;
    }
    if (c == 't' || c == 'f' || c == 'n') {
        const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        if (!ol_json_word(in, word)) return false;
        if (out != NULL) ol_buf_put(out, word, strlen(word));
        return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        ol_json_num_t num;
        size_t start = in->pos;
        if (!ol_json_number(in, out != NULL ? &num : NULL)) return false;
        if (out != NULL && num.beyond_int) {
            /* Its digits as written, without leading zeros. */
            const char* digits = in->text.data + start;
            const char* end = in->text.data + in->pos;
            if (*digits == '-') ol_buf_putc(out, '-');
            while (*digits == '-' || *digits == '0') digits++;
            ol_buf_put(out, digits, (size_t)(end - digits));
        } else if (out != NULL) {
            ol_string_t text = num.is_exact ? ol_fn_json_stringify_int(num.exact) : ol_json_number_text(num.value);
            ol_buf_put(out, text.data, text.len);
            ol_free(text.data);
        }
        return true;
    }
    return false;
}

/* Gives back an index and its tables. */
static inline void ol_json_index_free(ol_json_index_t* idx) {
    if (idx == NULL) return;
    ol_free(idx->nodes);
    ol_free(idx->kids);
    ol_free(idx->order);
    ol_free(idx->pending);
    ol_free(idx);
}

/* The index of `raw`: one the thread keeps when it is of the same text,
   else one made now, which the thread keeps in place of the one of the
   shortest text (the cheapest to read again) when it keeps OL_JSON_KEPT. */
static inline ol_json_index_t* ol_json_index_of(ol_string_t raw) {
    static ol_json_index_t no_document; /* never written */
    ol_str_cursor_t* here = ol_str_cursor_here;
    ol_json_index_t* idx;
    int slot = 0;
    if (raw.data == NULL) return &no_document;
    for (int i = 0; i < OL_JSON_KEPT; i++) {
        if (here->json_data[i] == raw.data && here->json_len[i] == raw.len) return (ol_json_index_t*)here->json_index[i];
    }
    for (int i = 0; i < OL_JSON_KEPT; i++) {
        if (here->json_data[i] == NULL) {
            slot = i;
            break;
        }
        if (here->json_len[i] < here->json_len[slot]) slot = i;
    }
    idx = (ol_json_index_t*)here->json_index[slot];
    here->json_data[slot] = NULL;
    here->json_index[slot] = NULL;
    ol_json_index_free(idx);
    idx = (ol_json_index_t*)ol_alloc(sizeof *idx);
    {
        ol_json_in_t in = {raw, 0, 0};
        idx->ok = ol_json_value(&in, NULL, idx);
        ol_json_skip_ws(&in);
        idx->ok = idx->ok && in.pos == raw.len;
    }
    ol_free(idx->pending);
    idx->pending = NULL;
    if (!idx->ok) {
        ol_free(idx->nodes);
        ol_free(idx->kids);
        memset(idx, 0, sizeof *idx);
    }
    here->json_index[slot] = idx;
    here->json_data[slot] = raw.data;
    here->json_len[slot] = raw.len;
    return idx;
}

static inline bool ol_fn_json_is_valid(ol_string_t raw) { return ol_json_index_of(raw)->ok; }

/* Whether key node `k` reads as the `len` bytes at `key`. */
static inline bool ol_json_key_is(ol_string_t text, const ol_json_node_t* k, const char* key, size_t len) {
    ol_json_in_t in = {text, k->start, 0};
    ol_buf_t name = {NULL, 0, 0};
    bool same;
    if (k->kids == 0) return k->count == len && (len == 0 || memcmp(text.data + k->start + 1, key, len) == 0);
    ol_json_string(&in, &name);
    same = name.len == len && (len == 0 || memcmp(name.data, key, len) == 0);
    ol_free(name.data);
    return same;
}

/* The order of a plain key's bytes beside the `len` bytes at `key`. */
static inline int ol_json_key_cmp(ol_string_t text, const ol_json_node_t* k, const char* key, size_t len) {
    size_t n = k->count < len ? k->count : len;
    int c = n > 0 ? memcmp(text.data + k->start + 1, key, n) : 0;
    if (c != 0) return c;
    return k->count < len ? -1 : k->count > len ? 1 : 0;
}

/* Sorts the keys of large object `object` into `order` (merge sort, so
   equal keys stay in document order), or marks it scanned when a key is not
   plain. */
static inline void ol_json_sort_keys(ol_string_t text, ol_json_index_t* idx, size_t object) {
    ol_json_node_t* o = &idx->nodes[object];
    size_t n = o->count, *from, *to;
    for (size_t j = 0; j < n; j++) {
        if (idx->nodes[idx->kids[o->kids + j]].kids != 0) {
            o->order = OL_JSON_UNSORTED;
            return;
        }
    }
    /* The sorted keys and, past them, as many again to merge into. */
    ol_json_room((void**)&idx->order, &idx->order_cap, idx->order_count, 2 * n, sizeof(size_t));
    from = idx->order + idx->order_count;
    to = from + n;
    memcpy(from, idx->kids + o->kids, n * sizeof(size_t));
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = lo + width < n ? lo + width : n, hi = lo + 2 * width < n ? lo + 2 * width : n;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                const ol_json_node_t* right = &idx->nodes[from[j]];
                to[k++] = ol_json_key_cmp(text, right, text.data + idx->nodes[from[i]].start + 1,
                                          idx->nodes[from[i]].count) < 0
                              ? from[j++]
                              : from[i++];
            }
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        size_t* t = from;
        from = to;
        to = t;
    }
    if (from != idx->order + idx->order_count) memcpy(to, from, n * sizeof(size_t));
    o->order = idx->order_count + 1;
    idx->order_count += n;
}

/* Moves `*at` from an object to its member `key` (len bytes); false when it
   is no object or has no such member (the first of equal keys counts). */
static inline bool ol_json_member(ol_string_t text, ol_json_index_t* idx, size_t* at, const char* key, size_t len) {
    const ol_json_node_t* o = &idx->nodes[*at];
    if (text.data[o->start] != '{') return false;
    if (o->count >= OL_JSON_SORTED_FROM && o->order == 0) ol_json_sort_keys(text, idx, *at);
    if (o->count >= OL_JSON_SORTED_FROM && o->order != OL_JSON_UNSORTED) {
        const size_t* keys = idx->order + (o->order - 1);
        size_t lo = 0, hi = o->count;
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (ol_json_key_cmp(text, &idx->nodes[keys[mid]], key, len) < 0) lo = mid + 1;
            else hi = mid;
        }
        if (lo == o->count || ol_json_key_cmp(text, &idx->nodes[keys[lo]], key, len) != 0) return false;
        *at = keys[lo] + 1;
        return true;
    }
    for (size_t j = 0; j < o->count; j++) {
        size_t k = idx->kids[o->kids + j];
        if (ol_json_key_is(text, &idx->nodes[k], key, len)) {
            *at = k + 1;
            return true;
        }
    }
    return false;
}

/* Moves `*at` from a list to its item `index`. */
static inline bool ol_json_item(ol_string_t text, ol_json_index_t* idx, size_t* at, uint64_t index) {
    const ol_json_node_t* o = &idx->nodes[*at];
    if (text.data[o->start] != '[' || index >= o->count) return false;
    *at = idx->kids[o->kids + index];
    return true;
}

/* One path segment "key[1][2]" (the key may be empty); text after the last
   bracket is ignored. */
static inline bool ol_json_segment(ol_string_t text, ol_json_index_t* idx, size_t* at, const char* seg, size_t len) {
    size_t bracket = 0;
    while (bracket < len && seg[bracket] != '[') bracket++;
    if (bracket > 0 && !ol_json_member(text, idx, at, seg, bracket)) return false;
    size_t from = bracket;
    for (;;) {
        size_t open = from, close, i;
        uint64_t index = 0;
        while (open < len && seg[open] != '[') open++;
        if (open == len) return true;
        for (close = from; close < len && seg[close] != ']'; close++) {
        }
        if (close == len || close < open) return false;
        i = open + 1;
        if (i < close && seg[i] == '+') i++;
        if (i == close) return false;
        for (; i < close; i++) {
            if (!ol_json_digit(seg[i])) return false;
            if (index > (UINT64_MAX - (uint64_t)(seg[i] - '0')) / 10) return false;
            index = index * 10 + (uint64_t)(seg[i] - '0');
        }
        if (!ol_json_item(text, idx, at, index)) return false;
        from = close + 1;
    }
}

/* The document read (or its kept index) and the path followed: `in` stands
   at the value found. */
static inline bool ol_json_find(ol_string_t raw, ol_string_t path, ol_json_in_t* in) {
    size_t from = 0, to = path.len, after, at = 0;
    ol_json_index_t* idx = ol_json_index_of(raw);
    if (!idx->ok) return false;
    if (path.data == NULL) to = 0;
    /* The path without white space at either end. */
    while (from < to) {
        uint32_t c = ol_str_char_at(path, from, &after);
        if (!ol_unicode_white_space(c)) break;
        from = after;
    }
    size_t end = from;
    for (size_t p = from; p < to; p = after) {
        if (!ol_unicode_white_space(ol_str_char_at(path, p, &after))) end = after;
    }
    to = end;
    while (from < to) {
        size_t dot = from;
        while (dot < to && path.data[dot] != '.') dot++;
        if (dot > from && !ol_json_segment(raw, idx, &at, path.data + from, dot - from)) return false;
        from = dot + 1;
    }
    in->text = raw;
    in->pos = idx->nodes[at].start;
    in->depth = 0;
    return true;
}

static inline ol_string_t ol_fn_json_get_str(ol_string_t raw, ol_string_t key) {
    ol_json_in_t in;
    ol_buf_t out = {NULL, 0, 0};
    size_t after;
    if (!ol_json_find(raw, key, &in)) return ol_str_empty();
    if (ol_json_peek(&in, &after) == '"') {
        ol_json_string(&in, &out);
    } else {
        ol_json_value(&in, &out, NULL);
    }
    return ol_buf_finish(&out);
}

/* An integer literal that fits exactly; any other number truncated toward
   zero and held to the Int range. */
static inline int64_t ol_fn_json_get_int(ol_string_t raw, ol_string_t key) {
    ol_json_in_t in;
    size_t after;
    uint32_t c;
    ol_json_num_t num;
    double v;
    if (!ol_json_find(raw, key, &in)) return 0;
    c = ol_json_peek(&in, &after);
    if (!(c == '-' || (c >= '0' && c <= '9')) || !ol_json_number(&in, &num)) return 0;
    if (num.is_exact) return num.exact;
    v = num.value;
    if (isnan(v)) return 0;
    if (v >= 9223372036854775808.0) return INT64_MAX;
    if (v < -9223372036854775808.0) return INT64_MIN;
    return (int64_t)v;
}

static inline double ol_fn_json_get_float(ol_string_t raw, ol_string_t key) {
    ol_json_in_t in;
    size_t after;
    uint32_t c;
    ol_json_num_t num;
    if (!ol_json_find(raw, key, &in)) return 0.0;
    c = ol_json_peek(&in, &after);
    if (!(c == '-' || (c >= '0' && c <= '9')) || !ol_json_number(&in, &num)) return 0.0;
    return num.value;
}

static inline bool ol_fn_json_get_bool(ol_string_t raw, ol_string_t key) {
    ol_json_in_t in;
    size_t after;
    return ol_json_find(raw, key, &in) && ol_json_peek(&in, &after) == 't';
}

static inline ol_string_t ol_fn_json_get_type(ol_string_t raw, ol_string_t key) {
    ol_json_in_t in;
    size_t after;
    uint32_t c;
    if (!ol_json_find(raw, key, &in)) return ol_str_from_literal("undefined");
    c = ol_json_peek(&in, &after);
    if (c == '"') return ol_str_from_literal("string");
    if (c == '{') return ol_str_from_literal("object");
    if (c == '[') return ol_str_from_literal("array");
    if (c == 't' || c == 'f') return ol_str_from_literal("bool");
    if (c == 'n') return ol_str_from_literal("null");
    return ol_str_from_literal("number");
}

static inline ol_string_t ol_fn_json_stringify_str(ol_string_t s) {
    ol_buf_t out = {NULL, 0, 0};
    ol_json_put_quoted(&out, s.data, s.data != NULL ? s.len : 0);
    return ol_buf_finish(&out);
}


static inline ol_string_t ol_fn_json_stringify_bool(bool b) { return ol_str_from_literal(b ? "true" : "false"); }

static inline ol_string_t ol_fn_json_stringify_float(double f) { return ol_json_number_text(f); }

static inline double ol_fn_math_floor(double x) { return floor(x); }
static inline double ol_fn_math_ceil(double x) { return ceil(x); }
static inline double ol_fn_math_round(double x) { return ol_round_half_away(x); }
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
    /* A signal (the collector's, say) cuts the sleep short: sleep the rest. */
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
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
/* The message goes to the innermost try frame whole, or with no frame open
   to standard error, every byte of it. */
static inline void ol_throw(ol_string_t msg) {
    if (msg.data == NULL) msg = ol_str_empty();
    if (ol_current_try != NULL) {
        ol_current_try->err = msg;
        longjmp(ol_current_try->env, 1);
    }
    fflush(stdout);
    fputs("Uncaught Exception: ", stderr);
    fwrite(msg.data, 1, msg.len, stderr);
    fputc('\n', stderr);
    exit(1);
}

/* A failure's message as the machine words it: the text, then " (note)"
   when the call gave a note. */
static inline void ol_throw_noted(ol_buf_t* b, ol_string_t note) {
    if (note.data != NULL) {
        ol_buf_put(b, " (", 2);
        ol_buf_put(b, note.data, note.len);
        ol_buf_putc(b, ')');
    }
    ol_throw(ol_buf_finish(b));
}

static inline void ol_fn_panic(ol_string_t msg) {
    ol_buf_t b = {NULL, 0, 0};
    ol_buf_put(&b, "Panic: ", 7);
    ol_buf_put(&b, msg.data, msg.len);
    ol_throw(ol_buf_finish(&b));
}

/* msg is ol_no_text when the call has no message. */
static inline void ol_fn_assert(bool cond, ol_string_t msg) {
    ol_buf_t b = {NULL, 0, 0};
    if (cond) return;
    ol_buf_put(&b, "Assertion failed: ", 18);
    if (msg.data != NULL) {
        ol_buf_put(&b, msg.data, msg.len);
    } else {
        ol_buf_put(&b, "assertion failed", 16);
    }
    ol_throw(ol_buf_finish(&b));
}

/* The display of each value, in backticks: "expected `E`, got `A`" when
   equal ones differ, "both were `V`" when different ones are equal. */
static inline void ol_assert_pair_failed(bool eq, ol_string_t actual, ol_string_t expected, ol_string_t note) {
    ol_buf_t b = {NULL, 0, 0};
    if (eq) {
        ol_buf_put(&b, "Assertion failed: expected `", 28);
        ol_buf_put(&b, expected.data, expected.len);
        ol_buf_put(&b, "`, got `", 8);
        ol_buf_put(&b, actual.data, actual.len);
    } else {
        ol_buf_put(&b, "Assertion failed: expected values to differ, but both were `", 60);
        ol_buf_put(&b, actual.data, actual.len);
    }
    ol_buf_putc(&b, '`');
    ol_throw_noted(&b, note);
}

static inline ol_string_t ol_int_text(int64_t v) {
    char buf[24];
    snprintf(buf, sizeof buf, "%lld", (long long)v);
    return ol_str_from_literal(buf);
}

static inline ol_string_t ol_bool_text(bool v) { return ol_str_from_literal(v ? "true" : "false"); }

/* One pair per kind of value the two arguments hold; note is ol_no_text
   when the call has none. */
static inline void ol_fn_assert_eq(int64_t actual, int64_t expected, ol_string_t note) {
    if (actual != expected) ol_assert_pair_failed(true, ol_int_text(actual), ol_int_text(expected), note);
}

static inline void ol_fn_assert_ne(int64_t actual, int64_t expected, ol_string_t note) {
    if (actual == expected) ol_assert_pair_failed(false, ol_int_text(actual), ol_int_text(expected), note);
}

static inline void ol_fn_assert_eq_bool(bool actual, bool expected, ol_string_t note) {
    if (actual != expected) ol_assert_pair_failed(true, ol_bool_text(actual), ol_bool_text(expected), note);
}

static inline void ol_fn_assert_ne_bool(bool actual, bool expected, ol_string_t note) {
    if (actual == expected) ol_assert_pair_failed(false, ol_bool_text(actual), ol_bool_text(expected), note);
}

static inline void ol_fn_assert_eq_float(double actual, double expected, ol_string_t note) {
    if (actual != expected)
        ol_assert_pair_failed(true, ol_float_text(actual), ol_float_text(expected), note);
}

static inline void ol_fn_assert_ne_float(double actual, double expected, ol_string_t note) {
    if (actual == expected)
        ol_assert_pair_failed(false, ol_float_text(actual), ol_float_text(expected), note);
}

static inline void ol_fn_assert_eq_str(ol_string_t actual, ol_string_t expected, ol_string_t note) {
    if (!ol_str_eq(actual, expected)) ol_assert_pair_failed(true, actual, expected, note);
}

static inline void ol_fn_assert_ne_str(ol_string_t actual, ol_string_t expected, ol_string_t note) {
    if (ol_str_eq(actual, expected)) ol_assert_pair_failed(false, actual, expected, note);
}
