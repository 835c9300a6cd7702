/* Table-driven checks shared by the runtime harnesses: a failed check is
   reported on standard error and counted; main returns the count. */
#ifndef OL_HARNESS_CHECK_H
#define OL_HARNESS_CHECK_H

/* Counts failed checks. It is static, so each file that includes this header keeps its own count,
   and harness_report in that file reads only that file's failures. */
static int harness_failures = 0;
/* Counts every check that runs, passed or failed, for the summary line. */
static int harness_checks = 0;

/* The do/while(0) wrapper lets the macro stand as a single statement after an unbraced if or else.
   #cond prints the expression as it was written, so a failure names the check rather than a value. */
#define CHECK(cond)                                                                    \
    do {                                                                               \
        harness_checks++;                                                              \
        if (!(cond)) {                                                                 \
            harness_failures++;                                                        \
            fprintf(stderr, "FAIL %s:%d: %s\n", __FILE__, __LINE__, #cond);            \
        }                                                                              \
    } while (0)

/* Both sides are converted to long long once. Each argument is therefore evaluated a single time,
   and values of different integer types, such as a uint32_t pixel against 0xFF0A141Eu, compare by
   value and print with %lld. */
#define CHECK_INT(actual, expected)                                                    \
    do {                                                                               \
        long long a_ = (long long)(actual), e_ = (long long)(expected);                \
        harness_checks++;                                                              \
        if (a_ != e_) {                                                                \
            harness_failures++;                                                        \
            fprintf(stderr, "FAIL %s:%d: %s is %lld, expected %lld\n", __FILE__,       \
                    __LINE__, #actual, a_, e_);                                        \
        }                                                                              \
    } while (0)

/* A null actual counts as a failure and prints as "(null)" instead of reaching strcmp. The
   expected text must not be null. */
#define CHECK_CSTR(actual, expected)                                                   \
    do {                                                                               \
        const char* a_ = (actual);                                                     \
        const char* e_ = (expected);                                                   \
        harness_checks++;                                                              \
        if (a_ == NULL || strcmp(a_, e_) != 0) {                                       \
            harness_failures++;                                                        \
            fprintf(stderr, "FAIL %s:%d: %s is \"%s\", expected \"%s\"\n", __FILE__,   \
                    __LINE__, #actual, a_ != NULL ? a_ : "(null)", e_);                \
        }                                                                              \
    } while (0)

/* A runtime string compared with a C text, its length included. */
#define CHECK_STR(actual, expected)                                                    \
    do {                                                                               \
        ol_string_t s_ = (actual);                                                     \
        harness_checks++;                                                              \
        if (s_.len != strlen(expected) || (s_.len > 0 && memcmp(s_.data, expected, s_.len) != 0)) { \
            harness_failures++;                                                        \
            fprintf(stderr, "FAIL %s:%d: %s is \"%.*s\" (len %d), expected \"%s\"\n",  \
                    __FILE__, __LINE__, #actual, (int)s_.len, s_.data ? s_.data : "",  \
                    (int)s_.len, expected);                                            \
        }                                                                              \
    } while (0)

/* Equality is exact, with no tolerance. Because it is written as !(a_ == e_), a NaN on either side
   fails. %.17g prints enough digits to tell any two distinct doubles apart in the message. */
#define CHECK_DOUBLE(actual, expected)                                                 \
    do {                                                                               \
        double a_ = (actual), e_ = (expected);                                         \
        harness_checks++;                                                              \
        if (!(a_ == e_)) {                                                             \
            harness_failures++;                                                        \
            fprintf(stderr, "FAIL %s:%d: %s is %.17g, expected %.17g\n", __FILE__,     \
                    __LINE__, #actual, a_, e_);                                        \
        }                                                                              \
    } while (0)

/* Prints both totals on standard error and gives the process status: 0 when no check failed, 1
   when any did, whatever their number. */
static int harness_report(const char* name) {
    fprintf(stderr, "%s: %d checks, %d failed\n", name, harness_checks, harness_failures);
    return harness_failures == 0 ? 0 : 1;
}

#endif
