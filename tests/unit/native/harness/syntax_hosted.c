/* The hosted header as the Android and web builds see it (syntax only). */
#include "hosted_runtime.h"

static void* ol_thread_trampoline(void* arg) {
    free(arg);
    return NULL;
}

int main(int argc, char** argv) {
    ol_saved_argc = argc;
    ol_saved_argv = argv;
    ol_print_str(ol_fn_os_name());
    return (int)ol_fn_thread_join(ol_fn_thread_spawn_impl("f", 0, false));
}
