/* Declarations of the NDK log, enough for a syntax check. */
enum { ANDROID_LOG_INFO = 4 };
int __android_log_print(int prio, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
