/* Runs a kernel object the generator wrote (`orlith compile --freestanding`)
   as an ordinary x86-64 Linux process, against an emulated COM1: standard
   input is what arrives on the port, what the kernel sends is written to
   standard output with each "\r\n" as "\n". The kernel's first halt ends the
   run: with interrupts off (the halt of an uncaught throw) the status is 1,
   else 0.

   Usage: link with the object (gcc freestanding_host.c kernel.o), then run. */
#define _GNU_SOURCE /* the register names of ucontext.h */
#define UART_OUTPUT_BYTES (1 << 20)
#include <stdio.h>
#include <stdlib.h>

#include "uart_emulation.h"

void kernel_main(void);

static char* read_all(FILE* in) {
    size_t size = 0, cap = 4096;
    char* text = malloc(cap);
    for (size_t got; text != NULL && (got = fread(text + size, 1, cap - size - 1, in)) > 0;) {
        size += got;
        if (cap - size < 2) text = realloc(text, cap *= 2);
    }
    if (text == NULL) exit(3);
    text[size] = '\0';
    return text;
}

int main(void) {
    uart_input = read_all(stdin);
    uart_emulation_start();
    if (sigsetjmp(halted, 1) == 0) {
        kernel_main();
        fputs("kernel_main returned\n", stderr);
        return 3;
    }
    for (size_t i = 0; i < uart_output_len; i++) {
        if (uart_output[i] == '\r' && i + 1 < uart_output_len && uart_output[i + 1] == '\n') continue;
        putchar(uart_output[i]);
    }
    if (uart_output_len == sizeof uart_output) fputs("output cut at the emulated port's record\n", stderr);
    return interrupts_off ? 1 : 0;
}
