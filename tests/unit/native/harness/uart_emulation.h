/* An emulated COM1 for bare-metal code run in an ordinary x86-64 Linux
   process: the port and privileged instructions fault there (SIGSEGV), and
   the handler carries them out against an input queue and an output record,
   notes cli and sti, and leaves through `halted` on hlt. Install it with
   uart_emulation_start(). */
#ifndef OL_UART_EMULATION_H
#define OL_UART_EMULATION_H

#include <setjmp.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <ucontext.h>
#include <unistd.h>

#ifndef UART_OUTPUT_BYTES
#define UART_OUTPUT_BYTES 4096
#endif

/* Written by the fault handler behind the compiler's back: volatile. */
static const char* volatile uart_input = "";
static volatile size_t uart_input_pos = 0;
static volatile char uart_output[UART_OUTPUT_BYTES];
static volatile size_t uart_output_len = 0;
static volatile int interrupts_off = 0;
static sigjmp_buf halted;

static unsigned port_in(unsigned port) {
    if (port == 0x3FD) return 0x20u | (uart_input[uart_input_pos] != '\0' ? 0x01u : 0u);
    if (port == 0x3F8 && uart_input[uart_input_pos] != '\0') return (unsigned char)uart_input[uart_input_pos++];
    return 0;
}

static void port_out(unsigned port, unsigned value) {
    if (port == 0x3F8 && uart_output_len < sizeof uart_output) uart_output[uart_output_len++] = (char)value;
}

static void on_fault(int sig, siginfo_t* info, void* context) {
    (void)sig;
    (void)info;
    greg_t* regs = ((ucontext_t*)context)->uc_mcontext.gregs;
    const unsigned char* ip = (const unsigned char*)regs[REG_RIP];
    size_t length = 1;
    unsigned long long mask = 0xFF;
    if (ip[0] == 0x66) {
        ip++;
        length++;
        mask = 0xFFFF;
    }
    unsigned dx_port = (unsigned)(regs[REG_RDX] & 0xFFFF);
    switch (ip[0]) {
        case 0xE4: /* in al/ax/eax, imm8 */
        case 0xE5:
        case 0xEC: /* in al/ax/eax, dx */
        case 0xED: {
            unsigned port = ip[0] == 0xE4 || ip[0] == 0xE5 ? ip[1] : dx_port;
            if (ip[0] == 0xE4 || ip[0] == 0xE5) length++;
            if ((ip[0] & 1) != 0 && mask == 0xFF) mask = 0xFFFFFFFFull;
            regs[REG_RAX] = (greg_t)(((unsigned long long)regs[REG_RAX] & ~mask) | (port_in(port) & mask));
            break;
        }
        case 0xE6: /* out imm8, al/ax/eax */
        case 0xE7:
        case 0xEE: /* out dx, al/ax/eax */
        case 0xEF: {
            unsigned port = ip[0] == 0xE6 || ip[0] == 0xE7 ? ip[1] : dx_port;
            if (ip[0] == 0xE6 || ip[0] == 0xE7) length++;
            port_out(port, (unsigned)(regs[REG_RAX] & 0xFF));
            break;
        }
        case 0xFA: interrupts_off = 1; break;
        case 0xFB: interrupts_off = 0; break;
        case 0xF4: siglongjmp(halted, 1);
        default:
            fprintf(stderr, "unexpected fault at opcode 0x%02X\n", ip[0]);
            _exit(3);
    }
    regs[REG_RIP] += (greg_t)length;
}

static void uart_emulation_start(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(SIGSEGV, &action, NULL);
}

#endif
