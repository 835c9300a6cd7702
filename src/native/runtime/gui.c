
/* Window, frame loop, input, drawing, text and basic widgets. Uses from the
   unit before it: ol_struct_Color, the 8x8 tables ol_font8x8_sans, _serif and
   _mono, and the stb_truetype rasteriser. */
static int ol_gui_width = 0;
static int ol_gui_height = 0;
/* Pixels are 32-bit values in the layout ol_pack_color builds, row-major, with the pixel at (x, y)
   at index y * ol_gui_width + x. On Windows this memory belongs to the DIB section made by init;
   elsewhere it comes from calloc. It stays NULL before init and after close, and every drawing
   call checks for that first. */
static uint32_t* ol_gui_framebuffer = NULL;
/* Set by WM_CLOSE, WM_DESTROY, a WM_QUIT message and ol_fn_gui_close_window. Only
   ol_fn_gui_init_window clears it, so a closed window reports closed until a new one is made. */
static bool ol_gui_should_close = false;
static int64_t ol_gui_mouse_x = 0;
static int64_t ol_gui_mouse_y = 0;
/* Indexed by button number: the Windows messages fill 0 (left), 1 (right) and 2 (middle); the
   browser path fills only 0. */
static bool ol_gui_mouse_buttons[8];
/* Held state per key code below 512, set on key down and cleared on key up. */
static bool ol_gui_keys_down[512];
/* True only for a key that went from up to down since the last ol_fn_gui_poll_events. That call
   clears the whole table first, so a press is seen in exactly one poll, and held-key repeats do
   not set it again. */
static bool ol_gui_keys_pressed[512];
/* Whole wheel notches added up across messages until ol_fn_gui_get_mouse_wheel reads and resets
   them. */
static int64_t ol_gui_mouse_wheel = 0;
/* The delta reported before the first frame, one sixtieth of a second; ol_fn_gui_begin_frame also
   uses this value for its own first frame. */
static double ol_gui_delta_time = 0.016666666666666666;
static int64_t ol_gui_fps = 60;
static double ol_gui_last_frame_time = 0.0;
static double ol_gui_fps_timer = 0.0;
static double ol_gui_frame_start_time = 0.0;
/* Stays false until the first ol_fn_gui_begin_frame. That call has no previous frame to measure
   from, so it gets the fixed delta and starts the FPS window. */
static bool ol_gui_had_frame = false;
/* Frames counted since ol_gui_fps_timer; reset each time the FPS figure is recomputed. */
static int64_t ol_gui_frame_count = 0;
/* Layout cursor: a column moves y down and a row moves x right in ol_fn_ui_layout_advance. */
static int64_t ol_ui_layout_x = 0;
static int64_t ol_ui_layout_y = 0;
static int64_t ol_ui_layout_start_x = 0;
static int64_t ol_ui_layout_start_y = 0;
static int64_t ol_ui_layout_spacing = 10;
static bool ol_ui_layout_is_col = true;
/* True only in the poll where button 0 went from up to down; ol_gui_prev_mouse_down keeps the
   previous poll's state for this edge. */
static bool ol_gui_mouse_clicked = false;
static bool ol_gui_prev_mouse_down = false;
/* 0 to 3 pick the built-in 8x8 styles (0 may also use the first loaded TrueType font); 4 and above
   name a loaded font by slot + 4. */
static int64_t ol_gui_font_family = 0;
static int64_t ol_gui_font_size = 18;

/* One loaded font. is_truetype selects between info and ttf_buffer, which stb_truetype reads
   glyphs from, and bitmap_font, the 8x8 table used otherwise. */
typedef struct {
    int is_truetype;
    stbtt_fontinfo info;
    unsigned char* ttf_buffer;
    /* 95 glyphs for the printable ASCII codes 32..126, eight rows each, with bit 0x80 as the
       leftmost column. */
    uint8_t bitmap_font[95][8];
} ol_dynamic_font_t;

/* Bounds both the table and the family numbers loaded fonts can have: 4 to 35. */
#define OL_MAX_DYNAMIC_FONTS 32
static ol_dynamic_font_t ol_dynamic_fonts[OL_MAX_DYNAMIC_FONTS];
static int64_t ol_dynamic_font_count = 0;

/* Products of pixel offsets need more than 64 bits when a program passes
   coordinates far outside the frame. */
#ifdef __SIZEOF_INT128__
typedef __int128 ol_wide_t;
/* With no 128-bit type these fall back to 64 bits, the same width as the coordinates. */
typedef unsigned __int128 ol_uwide_t;
#else
typedef long long ol_wide_t;
typedef unsigned long long ol_uwide_t;
#endif

#if defined(_WIN32)
static HWND ol_gui_hwnd = NULL;
static HDC ol_gui_hdc = NULL;
/* A memory device context that holds the DIB section; WM_PAINT and end_frame copy from it to the
   window. */
static HDC ol_gui_memdc = NULL;
static HBITMAP ol_gui_hbm = NULL;
/* The bitmap the memory DC held before the DIB was selected in; close puts it back before the DIB
   is deleted. */
static HBITMAP ol_gui_old_hbm = NULL;
#elif defined(__ANDROID__)
static ANativeWindow* ol_android_window = NULL;
/* The host gives the native surface here; ol_fn_gui_end_frame draws only when it is set. */
static inline void ol_android_set_window(ANativeWindow* window) { ol_android_window = window; }
#elif defined(__EMSCRIPTEN__)
/* Makes or reuses the element with id "canvas", sizes it to the frame, and keeps a 2D context and
   an ImageData of the same size on window. It also listens for mouse events and stores their state
   in window fields, which the getters below read. */
EM_JS(void, ol_js_init_canvas, (int w, int h, const char* title), {
    var canvas = document.getElementById("canvas");
    if (!canvas) {
        canvas = document.createElement("canvas");
        canvas.id = "canvas";
        document.body.appendChild(canvas);
    }
    canvas.width = w;
    canvas.height = h;
    var text = UTF8ToString(title);
    document.title = text.length > 0 ? text : "Orlith App";
    window.ol_canvas_ctx = canvas.getContext("2d");
    window.ol_img_data = window.ol_canvas_ctx.createImageData(w, h);
    window.ol_mouse_x = 0;
    window.ol_mouse_y = 0;
    window.ol_mouse_down = 0;
    canvas.addEventListener("mousemove", function(e) {
        var r = canvas.getBoundingClientRect();
        /* Client coordinates are scaled from the canvas's displayed size to its pixel size.
           Example: a canvas 800 pixels wide shown 400 wide maps a click 100 px from its left edge
           to x = 200. */
        window.ol_mouse_x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
        window.ol_mouse_y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    });
    canvas.addEventListener("mousedown", function(e) { window.ol_mouse_down = 1; });
    canvas.addEventListener("mouseup", function(e) { window.ol_mouse_down = 0; });
})
EM_JS(void, ol_js_blit_framebuffer, (const uint32_t* pixels, int w, int h), {
    if (!window.ol_canvas_ctx) return;
    var words = new Uint32Array(window.ol_img_data.data.buffer);
    words.set(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + w * h));
    window.ol_canvas_ctx.putImageData(window.ol_img_data, 0, 0);
})
EM_JS(int, ol_js_get_mouse_x, (void), { return window.ol_mouse_x | 0; })
EM_JS(int, ol_js_get_mouse_y, (void), { return window.ol_mouse_y | 0; })
EM_JS(int, ol_js_get_mouse_down, (void), { return window.ol_mouse_down | 0; })
#endif

static inline int64_t ol_clamp_i64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

/* Truncation toward zero that saturates instead of overflowing (NaN gives 0). */
static inline int64_t ol_trunc_i64(double v) {
    /* Only NaN compares unequal to itself. */
    if (v != v) return 0;
    /* 2^63 is the first double above INT64_MAX, so larger values and -2^63 or lower saturate
       before the cast, which could not represent them. */
    if (v >= 9223372036854775808.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return (int64_t)v;
}

/* Packs as 0xAARRGGBB with each channel clamped to 0..255. Example: r = 300, g = -5, b = 128, a =
   255 gives 0xFFFF0080. */
static inline uint32_t ol_pack_color(int64_t r, int64_t g, int64_t b, int64_t a) {
    return ((uint32_t)ol_clamp_i64(a, 0, 255) << 24) | ((uint32_t)ol_clamp_i64(r, 0, 255) << 16) |
           ((uint32_t)ol_clamp_i64(g, 0, 255) << 8) | (uint32_t)ol_clamp_i64(b, 0, 255);
}

/* --- Time --- */
static inline int64_t ol_fn_time_get_ticks_ms(void) {
#ifdef _WIN32
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    /* Whole seconds and the remainder are scaled apart, so counter * 1000 is never formed.
       Example: counter 25,000,007 at a frequency of 10,000,000 gives 2 * 1000 + 5,000,007 * 1000 /
       10,000,000 = 2500 ms. */
    return (int64_t)(now.QuadPart / freq.QuadPart * 1000 + now.QuadPart % freq.QuadPart * 1000 / freq.QuadPart);
#else
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + (int64_t)(ts.tv_nsec / 1000000L);
#endif
}

static inline double ol_fn_time_get_time_sec(void) {
#ifdef _WIN32
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    /* Seconds from a monotonic clock. Only differences between two readings mean anything, and the
       frame loop uses it that way. */
    return (double)now.QuadPart / (double)freq.QuadPart;
#else
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
#endif
}

static inline void ol_fn_time_sleep_ms(int64_t ms) {
    /* Zero or negative waits return at once without a system call. */
    if (ms <= 0) return;
#ifdef __EMSCRIPTEN__
    emscripten_sleep((unsigned int)ms);
#else
    ol_fn_os_sleep_ms(ms);
#endif
}

/* Sleeps what is left of `frame` seconds since the frame began. */
static inline void ol_gui_sleep_rest(double frame) {
    /* Example: frame 0.016666 with 0.010 s already spent since begin_frame leaves 0.006666 s to
       sleep; any overrun returns at once. */
    double rest = frame - (ol_fn_time_get_time_sec() - ol_gui_frame_start_time);
    if (rest <= 0) return;
#ifdef _WIN32
    Sleep((DWORD)(rest * 1000.0));
#else
    struct timespec ts;
    ts.tv_sec = (time_t)rest;
    /* Splits the rest into seconds and nanoseconds. nanosleep writes the time still left into the
       same struct, so the loop below carries on with only that. */
    ts.tv_nsec = (long)((rest - (double)ts.tv_sec) * 1e9);
    /* A signal (the collector's, say) cuts the sleep short: sleep the rest. */
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
#endif
}

/* --- Window and events --- */
#ifdef _WIN32
static LRESULT CALLBACK ol_gui_wndproc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    /* Turns window messages into the shared input and close state that poll_events and the getters
       read. */
    switch (msg) {
        case WM_CLOSE:
            ol_gui_should_close = true;
            return 0;
        case WM_DESTROY:
            ol_gui_should_close = true;
            PostQuitMessage(0);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (ol_gui_memdc != NULL) BitBlt(dc, 0, 0, ol_gui_width, ol_gui_height, ol_gui_memdc, 0, 0, SRCCOPY);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            /* The casts sign-extend the 16-bit halves of lp, so a pointer left of or above the
               client area gives a negative coordinate. */
            ol_gui_mouse_x = (int16_t)LOWORD(lp);
            ol_gui_mouse_y = (int16_t)HIWORD(lp);
            return 0;
        case WM_MOUSEWHEEL:
            /* A notch is 120 units, so one notch away from the user adds -1. A delta smaller than
               a notch (say 60) adds 0. */
            ol_gui_mouse_wheel += GET_WHEEL_DELTA_WPARAM(wp) / 120;
            return 0;
        case WM_LBUTTONDOWN: ol_gui_mouse_buttons[0] = true; return 0;
        case WM_LBUTTONUP: ol_gui_mouse_buttons[0] = false; return 0;
        case WM_RBUTTONDOWN: ol_gui_mouse_buttons[1] = true; return 0;
        case WM_RBUTTONUP: ol_gui_mouse_buttons[1] = false; return 0;
        case WM_MBUTTONDOWN: ol_gui_mouse_buttons[2] = true; return 0;
        case WM_MBUTTONUP: ol_gui_mouse_buttons[2] = false; return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (wp < 512) {
                /* Auto-repeat sends more key-down messages while the key is held; they find
                   keys_down already set, so they do not mark the key pressed again. */
                if (!ol_gui_keys_down[wp]) ol_gui_keys_pressed[wp] = true;
                ol_gui_keys_down[wp] = true;
            }
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            /* Key codes of 512 or more fall outside both tables and are ignored. */
            if (wp < 512) ol_gui_keys_down[wp] = false;
            return 0;
        default:
            /* Every other message gets the system's default handling. */
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}
#endif

/* Declared ahead because init_window loads the default fonts before the loader's body appears
   below. */
static inline int64_t ol_fn_gui_load_font(ol_string_t path);

static inline int64_t ol_fn_gui_init_window(int64_t w, int64_t h, ol_string_t title) {
    /* A zero or negative size picks 800x600 for that side alone, so (0, 300) becomes 800x300. */
    if (w <= 0) w = 800;
    if (h <= 0) h = 600;
    /* Sizes wider than an int are refused with 0, since the width and height fields below are int. */
    if (w > INT32_MAX || h > INT32_MAX) return 0;
    const char* caption = title.data != NULL && title.len > 0 ? ol_str_c(title) : "Orlith App";
    ol_gui_should_close = false;
#if defined(_WIN32)
    /* Process-wide: the DPI setting and the class registration happen only on the first call, even
       if windows are made again later. */
    static bool dpi_done = false, class_done = false;
    HINSTANCE instance = GetModuleHandleA(NULL);
    if (!dpi_done) {
        typedef BOOL(WINAPI * ol_dpi_context_fn)(HANDLE);
        typedef BOOL(WINAPI * ol_dpi_aware_fn)(void);
        HMODULE user32 = GetModuleHandleA("user32.dll");
        ol_dpi_context_fn set_context =
            user32 != NULL ? (ol_dpi_context_fn)(void*)GetProcAddress(user32, "SetProcessDpiAwarenessContext") : NULL;
        dpi_done = true;
        if (set_context != NULL) {
            /* The newer per-process DPI call is used when user32 exports it; otherwise the older
               SetProcessDPIAware is tried, and with neither the process keeps the system default. */
            set_context((HANDLE)(intptr_t)-4);
        } else if (user32 != NULL) {
            ol_dpi_aware_fn set_aware = (ol_dpi_aware_fn)(void*)GetProcAddress(user32, "SetProcessDPIAware");
            if (set_aware != NULL) set_aware();
        }
    }
    if (!class_done) {
        /* A window of the wide calls, so that its title is any text. */
        WNDCLASSW wc;
        memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = ol_gui_wndproc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = L"OrlithWindowClass";
        /* Registers the class once per process; every window made by init uses this name. */
        RegisterClassW(&wc);
        class_done = true;
    }
    /* A window closed earlier left its quit message behind; it must not close this one. */
    MSG stale;
    /* Removes only WM_QUIT messages and leaves every other pending message in the queue. */
    while (PeekMessageW(&stale, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    RECT rc = {0, 0, (LONG)w, (LONG)h};
    /* Grows the rectangle by the frame and title bar, so that the client area is w x h pixels. */
    AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
    wchar_t* wide_caption = ol_wide(caption);
    HWND hwnd = CreateWindowExW(0, L"OrlithWindowClass", wide_caption != NULL ? wide_caption : L"Orlith App",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, rc.right - rc.left,
                                rc.bottom - rc.top, NULL, NULL, instance, NULL);
    /* The wide copy of the title is freed right after CreateWindowExW has used it. */
    ol_free(wide_caption);
    if (hwnd == NULL) return 0;
    BITMAPINFO bmi;
    void* pixels = NULL;
    memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = (LONG)w;
    /* A negative height makes the DIB top-down, so row 0 is the top of the window and index y *
       width + x works as on the other platforms. */
    bmi.bmiHeader.biHeight = -(LONG)h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    ol_gui_hwnd = hwnd;
    ol_gui_hdc = GetDC(hwnd);
    ol_gui_memdc = CreateCompatibleDC(ol_gui_hdc);
    /* The system gives the pixel memory through `pixels`, and that memory becomes
       ol_gui_framebuffer. */
    ol_gui_hbm = CreateDIBSection(ol_gui_hdc, &bmi, DIB_RGB_COLORS, &pixels, NULL, 0);
    /* On failure the DC, window and handles are undone, and the function returns 0 with the old
       framebuffer state left as it was. */
    if (ol_gui_hbm == NULL || pixels == NULL) {
        DeleteDC(ol_gui_memdc);
        ReleaseDC(hwnd, ol_gui_hdc);
        DestroyWindow(hwnd);
        ol_gui_hwnd = NULL;
        ol_gui_memdc = NULL;
        return 0;
    }
    ol_gui_old_hbm = (HBITMAP)SelectObject(ol_gui_memdc, ol_gui_hbm);
    ol_gui_framebuffer = (uint32_t*)pixels;
    ol_gui_width = (int)w;
    ol_gui_height = (int)h;
    /* Asks for 1 ms timer resolution so the Sleep calls in end_frame wake close to the time asked;
       close_window undoes it with timeEndPeriod. */
    timeBeginPeriod(1);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
#else
    /* Refuses sizes whose byte count would not fit in size_t, before the multiplication in calloc. */
    if ((uint64_t)w * (uint64_t)h > SIZE_MAX / sizeof(uint32_t)) return 0;
    uint32_t* pixels = (uint32_t*)calloc((size_t)w * (size_t)h, sizeof(uint32_t));
    if (pixels == NULL) return 0;
    /* A second init replaces the earlier framebuffer, freeing it only after the new one was
       allocated. */
    free(ol_gui_framebuffer);
    ol_gui_framebuffer = pixels;
    ol_gui_width = (int)w;
    ol_gui_height = (int)h;
#if defined(__EMSCRIPTEN__)
    ol_js_init_canvas((int)w, (int)h, caption);
#elif defined(__ANDROID__)
    __android_log_print(ANDROID_LOG_INFO, "Orlith", "Initialized window %dx%d", (int)w, (int)h);
#endif
    (void)caption;
#endif
    /* Default fonts load only while no font is loaded, so calling init again adds no new slots. */
    if (ol_dynamic_font_count == 0) {
#if defined(_WIN32)
        static const char* const defaults[] = {"assets/fonts/inter.ttf", "./inter.ttf", "../assets/fonts/inter.ttf",
                                               "../../assets/fonts/inter.ttf", "C:/Windows/Fonts/segoeui.ttf",
                                               "C:/Windows/Fonts/arial.ttf"};
#elif defined(__ANDROID__)
        static const char* const defaults[] = {"/system/fonts/Roboto-Regular.ttf"};
#elif defined(__EMSCRIPTEN__)
        static const char* const* const defaults = NULL;
#else
        static const char* const defaults[] = {"assets/fonts/inter.ttf", "./inter.ttf", "../assets/fonts/inter.ttf",
                                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
#endif
#if !defined(__EMSCRIPTEN__)
        for (size_t i = 0; i < sizeof defaults / sizeof defaults[0]; i++) {
            /* The paths are tried in order and the first that loads stops the search. A failed
               path takes no slot, so the first success becomes slot 0, which family 0 uses when it
               is TrueType. */
            if (ol_fn_gui_load_font(ol_str_from_literal(defaults[i])) >= 0) break;
        }
#else
        (void)defaults;
#endif
    }
    return 1;
}

static inline bool ol_fn_gui_window_should_close(void) { return ol_gui_should_close; }

static inline void ol_fn_gui_poll_events(void) {
    /* Cleared before the messages are read, so pressed keys describe only this poll. */
    memset(ol_gui_keys_pressed, 0, sizeof ol_gui_keys_pressed);
#if defined(_WIN32)
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        /* WM_QUIT never reaches the window procedure, so it is caught here. */
        if (msg.message == WM_QUIT) ol_gui_should_close = true;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
#elif defined(__EMSCRIPTEN__)
    ol_gui_mouse_x = ol_js_get_mouse_x();
    ol_gui_mouse_y = ol_js_get_mouse_y();
    ol_gui_mouse_buttons[0] = ol_js_get_mouse_down() != 0;
#endif
    /* With button 0 down in this poll and the last, clicked stays false; it is true only in the
       first poll of a press. */
    ol_gui_mouse_clicked = ol_gui_mouse_buttons[0] && !ol_gui_prev_mouse_down;
    ol_gui_prev_mouse_down = ol_gui_mouse_buttons[0];
}

static inline void ol_fn_gui_close_window(void) {
    ol_gui_should_close = true;
#if defined(_WIN32)
    /* The Windows resources exist only after a successful init, so a second close does nothing
       here beyond resetting the state below. */
    if (ol_gui_hwnd != NULL) {
        timeEndPeriod(1);
        /* The DIB is put back out of the memory DC before it is deleted, and the DC goes before
           the window. */
        SelectObject(ol_gui_memdc, ol_gui_old_hbm);
        DeleteObject(ol_gui_hbm);
        DeleteDC(ol_gui_memdc);
        ReleaseDC(ol_gui_hwnd, ol_gui_hdc);
        DestroyWindow(ol_gui_hwnd);
        ol_gui_hwnd = NULL;
        ol_gui_hdc = NULL;
        ol_gui_memdc = NULL;
        ol_gui_hbm = NULL;
        ol_gui_old_hbm = NULL;
    }
#else
    /* Off Windows the framebuffer came from calloc; on Windows its memory went away with the DIB. */
    free(ol_gui_framebuffer);
#endif
    ol_gui_framebuffer = NULL;
    ol_gui_width = 0;
    ol_gui_height = 0;
}

static inline void ol_fn_gui_set_window_title(ol_string_t title) {
#ifdef _WIN32
    if (ol_gui_hwnd != NULL && title.data != NULL) {
        wchar_t* wide = ol_wide(ol_str_c(title));
        if (wide != NULL) SetWindowTextW(ol_gui_hwnd, wide);
        ol_free(wide);
    }
#else
    (void)title;
#endif
}

static inline bool ol_fn_gui_is_key_down(int64_t k) { return k >= 0 && k < 512 && ol_gui_keys_down[k]; }
static inline bool ol_fn_gui_is_key_pressed(int64_t k) { return k >= 0 && k < 512 && ol_gui_keys_pressed[k]; }
static inline int64_t ol_fn_gui_get_mouse_x(void) { return ol_gui_mouse_x; }
static inline int64_t ol_fn_gui_get_mouse_y(void) { return ol_gui_mouse_y; }
static inline bool ol_fn_gui_is_mouse_button_down(int64_t b) { return b >= 0 && b < 8 && ol_gui_mouse_buttons[b]; }
static inline bool ol_fn_gui_is_mouse_clicked(void) { return ol_gui_mouse_clicked; }

/* Reading consumes the notches: a second call in the same frame returns 0. */
static inline int64_t ol_fn_gui_get_mouse_wheel(void) {
    int64_t notches = ol_gui_mouse_wheel;
    ol_gui_mouse_wheel = 0;
    return notches;
}

static inline double ol_fn_gui_get_delta_time(void) { return ol_gui_delta_time; }
static inline int64_t ol_fn_gui_get_fps(void) { return ol_gui_fps; }
static inline int64_t ol_fn_gui_get_window_width(void) { return ol_gui_width; }
static inline int64_t ol_fn_gui_get_window_height(void) { return ol_gui_height; }

/* --- Frame loop --- */
static inline void ol_fn_gui_begin_frame(void) {
    double now = ol_fn_time_get_time_sec();
    /* Delta is the time between two begin_frame calls, floored at one microsecond so callers never
       see zero or a backward step. */
    if (ol_gui_had_frame) {
        ol_gui_delta_time = now - ol_gui_last_frame_time;
        if (ol_gui_delta_time < 0.000001) ol_gui_delta_time = 0.000001;
    } else {
        /* The first frame has nothing to measure against, so it reports 1/60 s and starts the FPS
           window now. */
        ol_gui_delta_time = 1.0 / 60.0;
        ol_gui_fps_timer = now;
        ol_gui_had_frame = true;
    }
    ol_gui_last_frame_time = now;
    ol_gui_frame_start_time = now;
    ol_gui_frame_count++;
    /* The rate is recomputed once at least a second has passed. Example: 75 frames over 1.25 s
       gives 60. Until then the previous value is reported. */
    if (now - ol_gui_fps_timer >= 1.0) {
        ol_gui_fps = (int64_t)((double)ol_gui_frame_count / (now - ol_gui_fps_timer));
        ol_gui_frame_count = 0;
        ol_gui_fps_timer = now;
    }
}

static inline void ol_fn_gui_end_frame(void) {
#if defined(_WIN32)
    /* Shows the frame by copying the memory DC to the window. */
    if (ol_gui_hdc != NULL) BitBlt(ol_gui_hdc, 0, 0, ol_gui_width, ol_gui_height, ol_gui_memdc, 0, 0, SRCCOPY);
    const double frame = 1.0 / 60.0;
    double rest = frame - (ol_fn_time_get_time_sec() - ol_gui_frame_start_time);
    /* Coarse Sleep until about 1 ms before the deadline, then yields in a loop until a full 1/60 s
       has passed since begin_frame. Example: 10 ms left sleeps 9 ms, then spins the last
       millisecond. */
    if (rest > 0.002) Sleep((DWORD)((rest - 0.001) * 1000.0));
    while (ol_fn_time_get_time_sec() - ol_gui_frame_start_time < frame) SwitchToThread();
#elif defined(__EMSCRIPTEN__)
    if (ol_gui_framebuffer != NULL) ol_js_blit_framebuffer(ol_gui_framebuffer, ol_gui_width, ol_gui_height);
    emscripten_sleep(1);
#elif defined(__ANDROID__)
    if (ol_android_window != NULL && ol_gui_framebuffer != NULL) {
        ANativeWindow_Buffer buffer;
        if (ANativeWindow_lock(ol_android_window, &buffer, NULL) == 0) {
            /* Copies only the overlap of the two sizes. The stride is the buffer's row pitch in
               pixels, so each row is placed on its own. */
            int rows = buffer.height < ol_gui_height ? buffer.height : ol_gui_height;
            int cols = buffer.width < ol_gui_width ? buffer.width : ol_gui_width;
            for (int row = 0; row < rows; row++) {
                memcpy((uint32_t*)buffer.bits + (size_t)row * (size_t)buffer.stride,
                       ol_gui_framebuffer + (size_t)row * (size_t)ol_gui_width, (size_t)cols * sizeof(uint32_t));
            }
            ANativeWindow_unlockAndPost(ol_android_window);
        }
    }
    /* Keeps the loop near 60 frames a second by sleeping what is left of the frame. */
    ol_gui_sleep_rest(0.016666);
#else
    ol_gui_sleep_rest(0.016666);
#endif
}

/* --- Raw drawing --- */
static inline void ol_gui_store(int64_t x, int64_t y, uint32_t color) {
    /* The bounds check lets callers pass any coordinates, including far outside the frame. */
    if (ol_gui_framebuffer != NULL && x >= 0 && y >= 0 && x < ol_gui_width && y < ol_gui_height) {
        ol_gui_framebuffer[(size_t)y * (size_t)ol_gui_width + (size_t)x] = color;
    }
}

static inline void ol_fn_gui_clear_rgb(int64_t r, int64_t g, int64_t b) {
    uint32_t color = ol_pack_color(r, g, b, 255);
    if (ol_gui_framebuffer == NULL) return;
    /* Every pixel is set to the opaque colour; the count is formed in size_t. */
    for (size_t i = 0; i < (size_t)ol_gui_width * (size_t)ol_gui_height; i++) ol_gui_framebuffer[i] = color;
}
static inline void ol_fn_gui_clear(ol_struct_Color col) { ol_fn_gui_clear_rgb(col.ol_field_r, col.ol_field_g, col.ol_field_b); }

static inline void ol_fn_gui_draw_pixel_rgb(int64_t x, int64_t y, int64_t r, int64_t g, int64_t b) {
    ol_gui_store(x, y, ol_pack_color(r, g, b, 255));
}
static inline void ol_fn_gui_draw_pixel(int64_t x, int64_t y, ol_struct_Color col) {
    ol_fn_gui_draw_pixel_rgb(x, y, col.ol_field_r, col.ol_field_g, col.ol_field_b);
}

static inline void ol_fn_gui_draw_rect_rgb(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, int64_t g,
                                           int64_t b) {
    if (ol_gui_framebuffer == NULL || w <= 0 || h <= 0) return;
    uint32_t color = ol_pack_color(r, g, b, 255);
    /* The far edges are summed in the wide type so that x + w cannot overflow. Example: x = -5, w
       = 10 on a 640-wide frame fills columns 0 to 4. */
    ol_wide_t right = (ol_wide_t)x + w, bottom = (ol_wide_t)y + h;
    int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int64_t x1 = right > ol_gui_width ? ol_gui_width : (int64_t)right;
    int64_t y1 = bottom > ol_gui_height ? ol_gui_height : (int64_t)bottom;
    for (int64_t py = y0; py < y1; py++) {
        uint32_t* row = ol_gui_framebuffer + (size_t)py * (size_t)ol_gui_width;
        for (int64_t px = x0; px < x1; px++) row[px] = color;
    }
}
static inline void ol_fn_gui_draw_rect(int64_t x, int64_t y, int64_t w, int64_t h, ol_struct_Color col) {
    ol_fn_gui_draw_rect_rgb(x, y, w, h, col.ol_field_r, col.ol_field_g, col.ol_field_b);
}

/* Pixel rows and columns a centre and reach can touch, clipped to the frame
   (empty when the shape lies outside). */
static inline bool ol_gui_clip_span(int64_t centre, int64_t reach, int64_t size, int64_t* from, int64_t* to) {
    /* Example: centre 3, reach 5, size 10 gives lo -2 and hi 8, clipped to rows 0 to 8. Centre 20
       with reach 5 gives false. */
    ol_wide_t lo = (ol_wide_t)centre - reach, hi = (ol_wide_t)centre + reach;
    if (hi < 0 || lo >= size) return false;
    *from = lo < 0 ? 0 : (int64_t)lo;
    *to = hi >= size ? size - 1 : (int64_t)hi;
    return true;
}

/* |a - b| without overflow. */
static inline ol_uwide_t ol_gui_distance(int64_t a, int64_t b) {
    /* The unsigned subtraction gives the exact gap even across the whole int64 range. Example:
       INT64_MAX and INT64_MIN give 2^64 - 1. */
    return a >= b ? (ol_uwide_t)((uint64_t)a - (uint64_t)b) : (ol_uwide_t)((uint64_t)b - (uint64_t)a);
}

static inline void ol_fn_gui_draw_circle_rgb(int64_t cx, int64_t cy, int64_t radius, int64_t r, int64_t g,
                                             int64_t b) {
    int64_t x0, x1, y0, y1;
    if (ol_gui_framebuffer == NULL || radius < 0) return;
    uint32_t color = ol_pack_color(r, g, b, 255);
    /* Only the clipped bounding square is scanned, so a huge radius around an on-screen centre
       costs no more than the frame. */
    if (!ol_gui_clip_span(cx, radius, ol_gui_width, &x0, &x1) || !ol_gui_clip_span(cy, radius, ol_gui_height, &y0, &y1))
        return;
    /* A pixel is filled when its squared distance from the centre is at most radius squared;
       radius 0 fills just the centre. */
    ol_uwide_t r2 = (ol_uwide_t)radius * (ol_uwide_t)radius;
    for (int64_t py = y0; py <= y1; py++) {
        ol_uwide_t dy = ol_gui_distance(py, cy);
        for (int64_t px = x0; px <= x1; px++) {
            ol_uwide_t dx = ol_gui_distance(px, cx);
            if (dx * dx + dy * dy <= r2) ol_gui_framebuffer[(size_t)py * (size_t)ol_gui_width + (size_t)px] = color;
        }
    }
}
static inline void ol_fn_gui_draw_circle(int64_t cx, int64_t cy, int64_t radius, ol_struct_Color col) {
    ol_fn_gui_draw_circle_rgb(cx, cy, radius, col.ol_field_r, col.ol_field_g, col.ol_field_b);
}

/* The integer Bresenham line, both ends included. Along the longer axis the
   k-th pixel sits at the rounded position floor((2k·minor + major) / (2·major))
   on the other, so only the steps that fall inside the frame are visited. */
static inline void ol_fn_gui_draw_line_rgb(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r, int64_t g,
                                           int64_t b) {
    if (ol_gui_framebuffer == NULL) return;
    uint32_t color = ol_pack_color(r, g, b, 255);
    int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    ol_uwide_t adx = ol_gui_distance(x2, x1), ady = ol_gui_distance(y2, y1);
    bool x_major = adx >= ady;
    ol_uwide_t major = x_major ? adx : ady, minor = x_major ? ady : adx;
    ol_wide_t start = x_major ? x1 : y1;
    int step = x_major ? sx : sy;
    ol_wide_t size = x_major ? ol_gui_width : ol_gui_height;
    /* Steps k in [0, major] whose position start + step·k lies in [0, size). */
    ol_wide_t k0 = step > 0 ? -start : start - (size - 1);
    ol_wide_t k1 = step > 0 ? size - 1 - start : start;
    if (k0 < 0) k0 = 0;
    /* The whole line lies before or past the frame along its major axis, so nothing is drawn. */
    if (k1 < 0 || (ol_uwide_t)k0 > major) return;
    if ((ol_uwide_t)k1 > major) k1 = (ol_wide_t)major;
    for (ol_wide_t k = k0; k <= k1; k++) {
        ol_uwide_t offset = 0;
        if (major != 0) {
            ol_uwide_t product = (ol_uwide_t)k * minor;
            /* Rounds k * minor / major half up. In the example, k = 3 gives product 6: 6 / 7 = 0,
               and 2 * 6 >= 7 adds 1, so the pixel is (0, 1). The exact y is 6/7. */
            offset = product / major + (2 * (product % major) >= major ? 1 : 0);
        }
        ol_wide_t along = start + step * k;
        /* The minor coordinate may still leave the frame, so each pixel is checked again below. */
        ol_wide_t across = (x_major ? (ol_wide_t)y1 : (ol_wide_t)x1) + (x_major ? sy : sx) * (ol_wide_t)offset;
        ol_wide_t px = x_major ? along : across, py = x_major ? across : along;
        if (px >= 0 && py >= 0 && px < ol_gui_width && py < ol_gui_height) {
            ol_gui_framebuffer[(size_t)py * (size_t)ol_gui_width + (size_t)px] = color;
        }
    }
}
static inline void ol_fn_gui_draw_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, ol_struct_Color col) {
    ol_fn_gui_draw_line_rgb(x1, y1, x2, y2, col.ol_field_r, col.ol_field_g, col.ol_field_b);
}

static inline void ol_blend_pixel_alpha(int64_t x, int64_t y, int64_t r, int64_t g, int64_t b, double alpha) {
    /* `!(alpha > 0)` also rejects NaN. */
    if (!(alpha > 0) || ol_gui_framebuffer == NULL || x < 0 || y < 0 || x >= ol_gui_width || y >= ol_gui_height) {
        return;
    }
    uint32_t* pixel = &ol_gui_framebuffer[(size_t)y * (size_t)ol_gui_width + (size_t)x];
    if (alpha >= 1.0) {
        *pixel = ol_pack_color(r, g, b, 255);
        return;
    }
    /* Alpha becomes a weight out of 256. Example: alpha 0.5 gives a = 128, and red 255 over a
       black pixel gives (255 * 128) >> 8 = 127. */
    uint32_t a = (uint32_t)(alpha * 256.0 + 0.5);
    if (a > 256) a = 256;
    uint32_t bg = *pixel;
    /* Each channel is new * a + old * (256 - a), shifted down by 8. The result is always written
       opaque. */
    uint32_t nr = ((uint32_t)ol_clamp_i64(r, 0, 255) * a + ((bg >> 16) & 0xFF) * (256 - a)) >> 8;
    uint32_t ng = ((uint32_t)ol_clamp_i64(g, 0, 255) * a + ((bg >> 8) & 0xFF) * (256 - a)) >> 8;
    uint32_t nb = ((uint32_t)ol_clamp_i64(b, 0, 255) * a + (bg & 0xFF) * (256 - a)) >> 8;
    *pixel = 0xFF000000u | (nr << 16) | (ng << 8) | nb;
}

/* --- Text --- */
static inline void ol_fn_gui_set_font_size(int64_t sz) { ol_gui_font_size = ol_clamp_i64(sz, 6, 144); }
static inline int64_t ol_fn_gui_get_font_size(void) { return ol_gui_font_size; }
/* Negative families become 0; values above the loaded range fall back to the default sans glyphs
   when drawing. */
static inline void ol_fn_gui_set_font_family(int64_t f) { ol_gui_font_family = f < 0 ? 0 : f; }
static inline void ol_fn_gui_set_font(int64_t f) { ol_fn_gui_set_font_family(f); }
static inline int64_t ol_fn_gui_get_font_family(void) { return ol_gui_font_family; }
static inline int64_t ol_fn_gui_get_font(void) { return ol_gui_font_family; }

/* The decimal number after a keyword (spaces skipped); -1 when there is none. */
static inline int64_t ol_parse_glyph_number(const char* text, size_t n) {
    size_t i = 0;
    int64_t value = -1;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) i++;
    /* A digit is no longer taken once the value reaches 1,000,000, so long numbers stop growing.
       Example: "  65" gives 65, and "x" or "" gives -1. */
    while (i < n && text[i] >= '0' && text[i] <= '9' && value < 1000000) {
        value = (value < 0 ? 0 : value * 10) + (text[i] - '0');
        i++;
    }
    return value;
}

/* The text form of a bitmap font: GLYPH/ENCODING n, BITMAP, ENDCHAR, and
   rows as '#'/'.' patterns or hexadecimal numbers. */
static inline void ol_parse_bitmap_font_text(const char* text, size_t len, uint8_t glyphs[95][8]) {
    int64_t glyph = -1;
    int row = 0;
    bool rows_on = false;
    size_t pos = 0;
    /* Lines end at '\r' or '\n', so "\r\n" leaves an empty line between them, and empty lines are
       skipped. */
    while (pos < len) {
        size_t end = pos;
        while (end < len && text[end] != '\r' && text[end] != '\n') end++;
        size_t start = pos;
        pos = end + 1;
        while (start < end && (text[start] == ' ' || text[start] == '\t')) start++;
        size_t n = end - start;
        const char* line = text + start;
        /* Lines whose first character after the indent is '#' are skipped. */
        if (n == 0 || line[0] == '#') continue;
        /* GLYPH both names the glyph and starts its rows at row 0. */
        if (n >= 5 && memcmp(line, "GLYPH", 5) == 0) {
            glyph = ol_parse_glyph_number(line + 5, n - 5);
            row = 0;
            rows_on = true;
            continue;
        }
        /* ENCODING only sets the glyph number; the rows start at BITMAP. */
        if (n >= 8 && memcmp(line, "ENCODING", 8) == 0) {
            glyph = ol_parse_glyph_number(line + 8, n - 8);
            continue;
        }
        if (n >= 6 && memcmp(line, "BITMAP", 6) == 0) {
            row = 0;
            rows_on = true;
            continue;
        }
        if (n >= 7 && memcmp(line, "ENDCHAR", 7) == 0) {
            rows_on = false;
            glyph = -1;
            continue;
        }
        /* Rows are kept only inside a glyph's bitmap, for codes 32..126, and at most eight per
           glyph; the rest are ignored. */
        if (!rows_on || glyph < 32 || glyph > 126 || row >= 8) continue;
        /* A line with '#' or '.' is read as a pattern. Its first character is bit 0x80, and '#',
           '*' or '1' set a bit. Example: "..##...." gives 0x30. */
        if (memchr(line, '#', n) != NULL || memchr(line, '.', n) != NULL) {
            uint8_t bits = 0;
            for (size_t col = 0; col < 8 && col < n; col++) {
                if (line[col] == '#' || line[col] == '*' || line[col] == '1') bits |= (uint8_t)(0x80 >> col);
            }
            glyphs[glyph - 32][row++] = bits;
            continue;
        }
        size_t i = 0;
        while (i < n && row < 8) {
            while (i < n && (line[i] == ' ' || line[i] == ',' || line[i] == '\t')) i++;
            /* A line may hold several rows, split by spaces, commas or tabs, each with an optional
               0x. Example: "0x18, 0x3C" fills two rows. */
            if (i + 1 < n && line[i] == '0' && (line[i + 1] == 'x' || line[i + 1] == 'X')) i += 2;
            int value = 0, digits = 0;
            while (i < n && ol_hex_digit(line[i]) >= 0) {
                /* Only the low eight bits are kept: "1FF" gives 0xFF. */
                value = (value * 16 + ol_hex_digit(line[i])) & 0xFF;
                digits++;
                i++;
            }
            /* A character that is neither a separator nor a hex digit is stepped over, so the loop
               always moves on. */
            if (digits == 0) {
                if (i < n) i++;
                continue;
            }
            glyphs[glyph - 32][row++] = (uint8_t)value;
        }
    }
}

static inline int64_t ol_fn_gui_load_font(ol_string_t path) {
    /* Returns -1 with no slot used when the path is empty or all 32 slots are taken. */
    if (path.data == NULL || ol_dynamic_font_count >= OL_MAX_DYNAMIC_FONTS) return -1;
    size_t size = 0;
    /* Reads at most 32 MiB (32 << 20 bytes). */
    unsigned char* bytes = (unsigned char*)ol_read_whole_file(path, (size_t)32 << 20, &size);
    if (bytes == NULL) return -1;
    if (size == 0) {
        ol_free(bytes);
        return -1;
    }
    int64_t slot = ol_dynamic_font_count;
    ol_dynamic_font_t* font = &ol_dynamic_fonts[slot];
    memset(font, 0, sizeof *font);
    /* The first four bytes must carry one of the sfnt tags, and stb_truetype must accept the data,
       before the file is taken as TrueType. */
    if (size >= 12 &&
        (memcmp(bytes, "\x00\x01\x00\x00", 4) == 0 || memcmp(bytes, "true", 4) == 0 || memcmp(bytes, "typ1", 4) == 0 ||
         memcmp(bytes, "OTTO", 4) == 0) &&
        stbtt_InitFont(&font->info, bytes, 0)) {
        font->is_truetype = 1;
        /* The buffer is kept and not freed, because the font info reads glyph data from it. */
        font->ttf_buffer = bytes;
        ol_dynamic_font_count++;
        /* Family numbers 0 to 3 are the built-in styles, so loaded fonts start at 4. */
        return 4 + slot;
    }
    memset(&font->info, 0, sizeof font->info);
    /* Starts from the sans table, so glyphs the file does not define keep their built-in shapes. */
    memcpy(font->bitmap_font, ol_font8x8_sans, sizeof font->bitmap_font);
    /* Exactly 760 bytes is read as a raw 95 x 8 table; any other size is parsed as text. */
    if (size == 760) {
        memcpy(font->bitmap_font, bytes, 760);
    } else {
        ol_parse_bitmap_font_text((const char*)bytes, (size_t)size, font->bitmap_font);
    }
    ol_free(bytes);
    ol_dynamic_font_count++;
    return 4 + slot;
}

static inline void ol_get_font_glyph(int64_t family, int ch, uint8_t out[8]) {
    if (ch < 32 || ch > 126) {
        memset(out, 0, 8);
        return;
    }
    int index = ch - 32;
    /* Only bitmap fonts are read here. A TrueType slot or an unknown family falls through to the
       built-in styles below. */
    if (family >= 4 && family < 4 + ol_dynamic_font_count && !ol_dynamic_fonts[family - 4].is_truetype) {
        memcpy(out, ol_dynamic_fonts[family - 4].bitmap_font[index], 8);
    } else if (family == 1) {
        memcpy(out, ol_font8x8_serif[index], 8);
    } else if (family == 2) {
        memcpy(out, ol_font8x8_mono[index], 8);
    } else if (family == 3) {
        /* Each row is ORed with itself shifted one column right, so every stroke is one pixel
           wider. */
        for (int row = 0; row < 8; row++) out[row] = (uint8_t)(ol_font8x8_sans[index][row] | (ol_font8x8_sans[index][row] >> 1));
    } else {
        memcpy(out, ol_font8x8_sans[index], 8);
    }
}

static inline double ol_get_glyph_bit(const uint8_t glyph[8], int col, int row) {
    if (col < 0 || col > 7 || row < 0 || row > 7) return 0.0;
    /* Column 0 is bit 0x80, and positions outside the 8x8 cell read as empty. */
    return (glyph[row] & (0x80 >> col)) != 0 ? 1.0 : 0.0;
}

static inline double ol_sample_glyph_density(const uint8_t glyph[8], double u, double v) {
    /* Bilinear blend of the four nearest bit centres, which sit at half-integer positions; cells
       outside the glyph count as 0, so edges fade out. */
    double fx = u - 0.5, fy = v - 0.5;
    double x0 = floor(fx), y0 = floor(fy);
    double tx = fx - x0, ty = fy - y0;
    int ix = (int)x0, iy = (int)y0;
    double top = ol_get_glyph_bit(glyph, ix, iy) * (1 - tx) + ol_get_glyph_bit(glyph, ix + 1, iy) * tx;
    double bottom = ol_get_glyph_bit(glyph, ix, iy + 1) * (1 - tx) + ol_get_glyph_bit(glyph, ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

static inline double ol_glyph_coverage_aa(const uint8_t glyph[8], double u, double v, double step) {
    /* A step of 0.20 or more means scale 1 (step 0.25). Then each pixel takes the plain bit: u =
       dx + 0.5 floors to dx. */
    if (step >= 0.20) return ol_get_glyph_bit(glyph, (int)floor(u), (int)floor(v));
    /* Four samples at +-step around the point are averaged. */
    double d = (ol_sample_glyph_density(glyph, u - step, v - step) + ol_sample_glyph_density(glyph, u + step, v - step) +
                ol_sample_glyph_density(glyph, u - step, v + step) + ol_sample_glyph_density(glyph, u + step, v + step)) /
               4.0;
    /* The average is pushed to 0 below 0.20 and to 1 above 0.70, with smoothstep between. Example:
       d = 0.45 gives t = 0.5, so coverage 0.5. */
    if (d <= 0.20) return 0.0;
    if (d >= 0.70) return 1.0;
    double t = (d - 0.20) / 0.50;
    return t * t * (3 - 2 * t);
}

static inline void ol_fn_gui_draw_text_font_rgb(ol_string_t text, int64_t x, int64_t y, int64_t scale, int64_t family,
                                                int64_t r, int64_t g, int64_t b) {
    if (text.data == NULL || ol_gui_framebuffer == NULL) return;
    ol_dynamic_font_t* ttf = NULL;
    /* A TrueType family number draws with that font. Family 0 draws with slot 0 only when slot 0
       is TrueType, which the defaults at init provide. */
    if (family >= 4 && family < 4 + ol_dynamic_font_count && ol_dynamic_fonts[family - 4].is_truetype) {
        ttf = &ol_dynamic_fonts[family - 4];
    } else if (family == 0 && ol_dynamic_font_count > 0 && ol_dynamic_fonts[0].is_truetype) {
        ttf = &ol_dynamic_fonts[0];
    }
    /* Scales below 1 draw at scale 1. */
    if (scale < 1) scale = 1;
    if (ttf != NULL) {
        /* Glyphs taller than this could not be rendered into memory. */
        int64_t height = ol_gui_font_size * (scale > 64 ? 64 : scale);
        /* The pixel height is the font size times the scale, with the scale capped at 64, and
           stb_truetype turns it into a factor for the font's units. */
        float s = stbtt_ScaleForPixelHeight(&ttf->info, (float)height);
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&ttf->info, &ascent, &descent, &gap);
        /* The top of the text sits at y and the baseline ascent * s below it. Each glyph box's y0
           is measured from that baseline. */
        int64_t baseline = (int64_t)((float)ascent * s);
        int64_t cursor = x;
        for (size_t i = 0; i < text.len && cursor < ol_gui_width; i++) {
            int ch = (unsigned char)text.data[i];
            if (ch < 32 || ch > 126) continue;
            int advance, lsb, x0, y0, x1, y1;
            stbtt_GetCodepointHMetrics(&ttf->info, ch, &advance, &lsb);
            stbtt_GetCodepointBitmapBox(&ttf->info, ch, s, s, &x0, &y0, &x1, &y1);
            int bw = x1 - x0, bh = y1 - y0;
            if (bw > 0 && bh > 0) {
                unsigned char* coverage = (unsigned char*)ol_alloc_bytes((size_t)bw * (size_t)bh);
                /* Glyphs entirely off the frame are not rendered but still move the cursor. */
                ol_wide_t left = (ol_wide_t)cursor + x0, top = (ol_wide_t)y + baseline + y0;
                bool visible = left + bw > 0 && left < ol_gui_width && top + bh > 0 && top < ol_gui_height;
                if (visible) {
                    stbtt_MakeCodepointBitmap(&ttf->info, coverage, bw, bh, bw, s, s, ch);
                    for (int row = 0; row < bh; row++) {
                        for (int col = 0; col < bw; col++) {
                            unsigned char c = coverage[row * bw + col];
                            if (c != 0) ol_blend_pixel_alpha((int64_t)left + col, (int64_t)top + row, r, g, b, c / 255.0);
                        }
                    }
                }
                ol_free(coverage);
            }
            /* The cursor moves by the glyph's scaled advance, and drawing stops once it passes the
               right edge. */
            cursor += (int64_t)((float)advance * s);
        }
        return;
    }
    /* Past this size one glyph covers more than any frame. */
    if (scale > 65536) scale = 65536;
    uint32_t color = ol_pack_color(r, g, b, 255);
    /* Each character takes a square cell of 8 * scale pixels, and the cursor moves by that much. */
    int64_t size = 8 * scale;
    /* The sample offset is a quarter of one frame pixel, measured in glyph cells; scale 2 gives
       0.125, which turns on smoothing. */
    double step = 0.25 / (double)scale;
    int64_t cursor = x;
    /* Text lying wholly above or below the frame returns before the loop. */
    if (y >= ol_gui_height || y <= -size) return;
    for (size_t i = 0; i < text.len && cursor < ol_gui_width; i++, cursor += size) {
        uint8_t glyph[8];
        int ch = (unsigned char)text.data[i];
        /* Bytes outside printable ASCII, and cells wholly left of the frame, are skipped but still
           take a cell of width. */
        if (ch < 32 || ch > 126 || cursor <= -size) continue;
        ol_get_font_glyph(family, ch, glyph);
        /* Empty glyphs such as space skip the per-pixel sampling. */
        if ((glyph[0] | glyph[1] | glyph[2] | glyph[3] | glyph[4] | glyph[5] | glyph[6] | glyph[7]) == 0) continue;
        /* dx0..dx1 and dy0..dy1 limit the scan to the part of the cell inside the frame, so the
           direct store below needs no bounds check. */
        int64_t dx0 = cursor < 0 ? -cursor : 0, dy0 = y < 0 ? -y : 0;
        int64_t dx1 = ol_gui_width - cursor < size ? ol_gui_width - cursor : size;
        int64_t dy1 = ol_gui_height - y < size ? ol_gui_height - y : size;
        for (int64_t dy = dy0; dy < dy1; dy++) {
            double v = ((double)dy + 0.5) / (double)scale;
            for (int64_t dx = dx0; dx < dx1; dx++) {
                double u = ((double)dx + 0.5) / (double)scale;
                double coverage = ol_glyph_coverage_aa(glyph, u, v, step);
                /* Near-full coverage is written straight; faint coverage of 0.01 or less leaves
                   the pixel as it is. */
                if (coverage >= 0.98) {
                    ol_gui_framebuffer[(size_t)(y + dy) * (size_t)ol_gui_width + (size_t)(cursor + dx)] = color;
                } else if (coverage > 0.01) {
                    ol_blend_pixel_alpha(cursor + dx, y + dy, r, g, b, coverage);
                }
            }
        }
    }
}

static inline void ol_fn_gui_draw_text_font(ol_string_t text, int64_t x, int64_t y, int64_t scale, int64_t family,
                                            ol_struct_Color col) {
    ol_fn_gui_draw_text_font_rgb(text, x, y, scale, family, col.ol_field_r, col.ol_field_g, col.ol_field_b);
}
static inline void ol_fn_gui_draw_text_rgb(ol_string_t text, int64_t x, int64_t y, int64_t scale, int64_t r, int64_t g,
                                           int64_t b) {
    ol_fn_gui_draw_text_font_rgb(text, x, y, scale, ol_gui_font_family, r, g, b);
}
static inline void ol_fn_gui_draw_text(ol_string_t text, int64_t x, int64_t y, int64_t scale, ol_struct_Color col) {
    ol_fn_gui_draw_text_font_rgb(text, x, y, scale, ol_gui_font_family, col.ol_field_r, col.ol_field_g, col.ol_field_b);
}

/* --- Sound --- */
static inline void ol_fn_audio_play_tone(int64_t freq, int64_t duration_ms) {
#ifdef _WIN32
    /* Windows only: a tone needs a positive frequency and duration, and Beep waits until the tone
       ends. Elsewhere the call does nothing. */
    if (freq > 0 && duration_ms > 0) Beep((DWORD)freq, (DWORD)duration_ms);
#else
    (void)freq;
    (void)duration_ms;
#endif
}

static inline void ol_fn_audio_play_sound(ol_string_t path) {
#ifdef _WIN32
    /* The name is not given back: the sound may go on reading it. */
    wchar_t* name = path.data != NULL && path.len > 0 ? ol_wide_path(path) : NULL;
    /* SND_ASYNC returns at once while the sound plays; off Windows this does nothing. */
    if (name != NULL) PlaySoundW(name, NULL, SND_FILENAME | SND_ASYNC);
#else
    (void)path;
#endif
}

static inline void ol_fn_audio_stop_all(void) {
#ifdef _WIN32
    /* A NULL sound stops what PlaySound is playing. */
    PlaySoundA(NULL, NULL, 0);
#endif
}

/* --- Widgets --- */
static inline bool ol_ui_inside(int64_t x, int64_t y, int64_t w, int64_t h) {
    /* The test is half-open: x to x + w - 1 and y to y + h - 1, with the sums widened so that they
       cannot overflow. */
    return ol_gui_mouse_x >= x && (ol_wide_t)ol_gui_mouse_x < (ol_wide_t)x + w && ol_gui_mouse_y >= y &&
           (ol_wide_t)ol_gui_mouse_y < (ol_wide_t)y + h;
}

static inline void ol_ui_edges(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, int64_t g, int64_t b) {
    /* The right and bottom edges are drawn at x + w and y + h, one past the last column and row
       that the filled rectangle covers. */
    int64_t right = ol_int_add(x, w), bottom = ol_int_add(y, h);
    ol_fn_gui_draw_line_rgb(x, y, right, y, r, g, b);
    ol_fn_gui_draw_line_rgb(x, bottom, right, bottom, r, g, b);
    ol_fn_gui_draw_line_rgb(x, y, x, bottom, r, g, b);
    ol_fn_gui_draw_line_rgb(right, y, right, bottom, r, g, b);
}

static inline bool ol_fn_ui_button(int64_t x, int64_t y, int64_t w, int64_t h, ol_string_t label) {
    bool inside = ol_ui_inside(x, y, w, h);
    /* The widgets keep no state between frames: each call draws and answers from this poll's
       input. A button reports true in every frame the left button is held over it, not only on the
       click. */
    bool result = inside && (ol_gui_mouse_clicked || ol_gui_mouse_buttons[0]);
    if (ol_gui_framebuffer != NULL) {
        if (result) {
            ol_fn_gui_draw_rect_rgb(x, y, w, h, 6, 182, 212);
        } else if (inside) {
            ol_fn_gui_draw_rect_rgb(x, y, w, h, 59, 130, 246);
        } else {
            ol_fn_gui_draw_rect_rgb(x, y, w, h, 30, 41, 59);
        }
        ol_ui_edges(x, y, w, h, 71, 85, 105);
        /* The label sits 8 px in and is centred for an 8-pixel glyph. Example: h = 30 puts it at y
           + 11. */
        ol_fn_gui_draw_text_rgb(label, ol_int_add(x, 8), h > 8 ? ol_int_add(y, (h - 8) / 2) : y, 1, 255, 255, 255);
    }
    return result;
}

static inline bool ol_fn_ui_checkbox(int64_t x, int64_t y, ol_string_t label, bool checked) {
    bool inside = ol_ui_inside(x, y, 160, 24);
    /* The box fills a fixed 160 x 24 area. The result is the flipped value whenever the pointer is
       inside and the button is clicked or held, so callers must store what it returns. */
    bool state = inside && (ol_gui_mouse_clicked || ol_gui_mouse_buttons[0]) ? !checked : checked;
    if (ol_gui_framebuffer != NULL) {
        ol_fn_gui_draw_rect_rgb(x, ol_int_add(y, 2), 18, 18, 30, 41, 59);
        ol_ui_edges(x, ol_int_add(y, 2), 18, 18, 71, 85, 105);
        if (state) ol_fn_gui_draw_rect_rgb(ol_int_add(x, 3), ol_int_add(y, 5), 12, 12, 6, 182, 212);
        ol_fn_gui_draw_text_rgb(label, ol_int_add(x, 24), ol_int_add(y, 7), 1, 255, 255, 255);
    }
    return state;
}

/* The value a slider's pointer position picks, min..max by the pointer's place in [x, x + w]. */
static inline int64_t ol_ui_slider_pick(int64_t x, int64_t w, int64_t min, int64_t max) {
    /* Example: x = 100, w = 200 and the pointer at 150 give ratio 0.25. With min 0 and max 100
       that is 25, where the + 0.5 rounds to the nearest value. */
    double ratio = ((double)ol_gui_mouse_x - (double)x) / (double)w;
    if (ratio < 0) ratio = 0;
    if (ratio > 1) ratio = 1;
    /* The ratio is clamped to [0, 1] first, so a pointer past either end picks min or max. */
    return ol_int_add(min, ol_trunc_i64(ratio * ((double)max - (double)min) + 0.5));
}

static inline int64_t ol_fn_ui_slider_int(int64_t x, int64_t y, int64_t w, int64_t h, int64_t value, int64_t min,
                                          int64_t max) {
    /* Dragging works while the left button is held with the pointer between x and x + w and within
       4 px above or below the bar; w <= 0 turns it off. */
    if (w > 0 && ol_gui_mouse_buttons[0] && ol_gui_mouse_x >= x && ol_gui_mouse_x <= (ol_wide_t)x + w &&
        ol_gui_mouse_y >= (ol_wide_t)y - 4 && ol_gui_mouse_y <= (ol_wide_t)y + h + 4) {
        value = ol_ui_slider_pick(x, w, min, max);
    }
    if (value < min) value = min;
    if (value > max) value = max;
    int64_t middle = ol_int_add(y, h / 2);
    ol_fn_gui_draw_rect_rgb(x, ol_int_sub(middle, 2), w, 4, 51, 65, 85);
    /* A range of zero (or below) counts as 1 so that the division stays finite. */
    double range = max > min ? (double)max - (double)min : 1.0;
    /* The knob is 12 px wide, so its left edge moves over w - 12 pixels. Example: value 25 of
       0..100 with w = 200 puts it at x + 47. */
    double track = w > 12 ? (double)w - 12.0 : 0.0;
    int64_t knob = ol_int_add(x, ol_trunc_i64(((double)value - (double)min) / range * track));
    ol_fn_gui_draw_rect_rgb(knob, ol_int_sub(middle, 6), 12, 12, 6, 182, 212);
    return value;
}

static inline void ol_fn_ui_panel(int64_t x, int64_t y, int64_t w, int64_t h, ol_struct_Color bg,
                                  ol_struct_Color border) {
    ol_fn_gui_draw_rect_rgb(x, y, w, h, bg.ol_field_r, bg.ol_field_g, bg.ol_field_b);
    ol_ui_edges(x, y, w, h, border.ol_field_r, border.ol_field_g, border.ol_field_b);
}

static inline void ol_fn_ui_progress_bar(int64_t x, int64_t y, int64_t w, int64_t h, int64_t pct,
                                         ol_struct_Color fill) {
    pct = ol_clamp_i64(pct, 0, 100);
    ol_fn_gui_draw_rect_rgb(x, y, w, h, 30, 41, 59);
    /* The product is widened so that w * pct cannot overflow. Example: w = 250 at 33% fills 82 px. */
    int64_t filled = (int64_t)((ol_wide_t)w * pct / 100);
    if (filled > 0) ol_fn_gui_draw_rect_rgb(x, y, filled, h, fill.ol_field_r, fill.ol_field_g, fill.ol_field_b);
    ol_ui_edges(x, y, w, h, 71, 85, 105);
}

static inline void ol_fn_ui_layout_begin_column(int64_t start_x, int64_t start_y, int64_t spacing) {
    ol_ui_layout_x = ol_ui_layout_start_x = start_x;
    ol_ui_layout_y = ol_ui_layout_start_y = start_y;
    ol_ui_layout_spacing = spacing;
    ol_ui_layout_is_col = true;
}

static inline void ol_fn_ui_layout_begin_row(int64_t start_x, int64_t start_y, int64_t spacing) {
    ol_ui_layout_x = ol_ui_layout_start_x = start_x;
    ol_ui_layout_y = ol_ui_layout_start_y = start_y;
    ol_ui_layout_spacing = spacing;
    ol_ui_layout_is_col = false;
}

static inline int64_t ol_fn_ui_layout_get_x(void) { return ol_ui_layout_x; }
static inline int64_t ol_fn_ui_layout_get_y(void) { return ol_ui_layout_y; }

/* A column moves down by the item's height plus the spacing and ignores w; a row moves right by
   its width plus the spacing and ignores h. */
static inline void ol_fn_ui_layout_advance(int64_t w, int64_t h) {
    if (ol_ui_layout_is_col) {
        ol_ui_layout_y = ol_int_add(ol_ui_layout_y, ol_int_add(h, ol_ui_layout_spacing));
    } else {
        ol_ui_layout_x = ol_int_add(ol_ui_layout_x, ol_int_add(w, ol_ui_layout_spacing));
    }
}

static inline void ol_fn_ui_layout_end(void) {}
