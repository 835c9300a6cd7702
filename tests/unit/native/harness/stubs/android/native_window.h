/* Declarations of the NDK native window, enough for a syntax check. */
#include <stdint.h>
typedef struct ANativeWindow ANativeWindow;
typedef struct ARect { int32_t left, top, right, bottom; } ARect;
typedef struct ANativeWindow_Buffer {
    int32_t width, height, stride, format;
    void* bits;
    uint32_t reserved[6];
} ANativeWindow_Buffer;
int32_t ANativeWindow_lock(ANativeWindow* window, ANativeWindow_Buffer* out, ARect* dirty);
int32_t ANativeWindow_unlockAndPost(ANativeWindow* window);
