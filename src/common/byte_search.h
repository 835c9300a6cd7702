/* The first place a run of bytes occurs in another, in time linear in both
   lengths whatever the bytes. Written once in the common subset of C and C++:
   the C++ engines include this header and the native runtime carries its
   text, so every engine finds the same places at the same cost.

   Most searches take the quick route: memchr to each place the needle's first
   byte occurs and, where the second byte matches too, the rest compared.
   Each such place can cost the needle's length, so a text dense with them
   and a long needle would cost the product of the two lengths. A needle of
   more than 8 bytes is therefore charged its length at each place; once the
   charge comes to more than twice the bytes passed (beyond an allowance that
   pays for setting up), the search goes on from there with the Two-Way
   algorithm of Crochemore and Perrin, which reads each byte of the text a
   bounded number of times and keeps no more than a table of 256 shifts (the
   form with the shift on the window's last byte, as in glibc's memmem for
   long needles). On such texts Two-Way is also the faster: the shift often
   skips most of the needle's length at once, where memchr stops at every
   place. A needle of up to 8 bytes stays on the quick route, whose cost is
   then at most 8 comparisons per byte. */
#ifdef __cplusplus
#pragma once
#include <stddef.h>
#include <string.h>
namespace orlith::common {
#endif

/* What the search gives when the needle does not occur. */
#define OL_BYTES_NOT_FOUND ((size_t)-1)

/* Two-Way is kept out of line: the quick route, which nearly every search
   takes, stays small. */
#if defined(__GNUC__)
#define OL_BYTES_OUT_OF_LINE static __attribute__((noinline, unused))
#else
#define OL_BYTES_OUT_OF_LINE static inline
#endif

/* The critical factorization of the needle (m >= 1 bytes): where its right
   half starts, with the period of that right half in *period. Of the maximal
   suffixes under the byte order and under its reverse, the longer one. */
static inline size_t ol_bytes_critical_point(const unsigned char* n, size_t m, size_t* period) {
    size_t start = 0;
    for (int reverse = 0; reverse < 2; reverse++) {
        /* `ms` is the position before the maximal suffix found so far
           ((size_t)-1 before the needle), `p` that suffix's period, and
           needle[j + 1 ..] is compared against it at offset k. */
        size_t ms = (size_t)-1, j = 0, k = 1, p = 1;
        while (j + k < m) {
            unsigned char a = n[j + k], b = n[ms + k];
            if (reverse ? b < a : a < b) {
                j += k;
                k = 1;
                p = j - ms;
            } else if (a == b) {
                if (k != p) {
                    k++;
                } else {
                    j += p;
                    k = 1;
                }
            } else {
                ms = j++;
                k = p = 1;
            }
        }
        if (reverse == 0 || !(ms + 1 < start)) {
            start = ms + 1;
            *period = p;
        }
    }
    return start;
}

/* Two-Way over the whole of h (hn >= m >= 1 bytes): the needle's offset, or
   OL_BYTES_NOT_FOUND. */
OL_BYTES_OUT_OF_LINE size_t ol_bytes_two_way(const unsigned char* h, size_t hn, const unsigned char* n, size_t m) {
    size_t period = 1;
    const size_t u = ol_bytes_critical_point(n, m, &period);
    /* shift[c]: how far the window moves when its last byte is c and that is
       not the needle's last byte; 0 when it is. */
    size_t shift[256];
    for (size_t c = 0; c < 256; c++) shift[c] = m;
    for (size_t i = 0; i < m; i++) shift[n[i]] = m - i - 1;
    size_t j = 0;
    if (memcmp(n, n + period, u) == 0) {
        /* The whole needle has the period: after a mismatch in the left half
           the window moves by the period, and its first `memory` bytes are
           then known to match. */
        size_t memory = 0;
        while (j <= hn - m) {
            size_t s = shift[h[j + m - 1]];
            if (s > 0) {
                /* A periodic window whose last period holds a wrong byte
                   cannot match before that byte has passed. */
                if (memory != 0 && s < period) s = m - period;
                memory = 0;
                j += s;
                continue;
            }
            size_t i = u > memory ? u : memory;
            while (i < m - 1 && n[i] == h[i + j]) i++;
            if (i < m - 1) {
                j += i - u + 1;
                memory = 0;
                continue;
            }
            i = u - 1; /* (size_t)-1 when the left half is empty */
            while (memory < i + 1 && n[i] == h[i + j]) i--;
            if (i + 1 < memory + 1) return j;
            j += period;
            memory = m - period;
        }
    } else {
        /* The halves differ: any mismatch moves the window past the longer
           half. */
        period = (u > m - u ? u : m - u) + 1;
        while (j <= hn - m) {
            size_t s = shift[h[j + m - 1]];
            if (s > 0) {
                j += s;
                continue;
            }
            size_t i = u;
            while (i < m - 1 && n[i] == h[i + j]) i++;
            if (i < m - 1) {
                j += i - u + 1;
                continue;
            }
            i = u - 1;
            while (i != (size_t)-1 && n[i] == h[i + j]) i--;
            if (i == (size_t)-1) return j;
            j += period;
        }
    }
    return OL_BYTES_NOT_FOUND;
}

/* The offset of the first occurrence of needle[0 .. m) in hay[0 .. hn), 0 for
   the empty needle, OL_BYTES_NOT_FOUND when there is none. Either pointer may
   be NULL when its length is 0. */
static inline size_t ol_find_bytes(const char* hay, size_t hn, const char* needle, size_t m) {
    if (m == 0) return 0;
    if (m > hn) return OL_BYTES_NOT_FOUND;
    const unsigned char* h = (const unsigned char*)hay;
    const unsigned char* n = (const unsigned char*)needle;
    if (m == 1) {
        const unsigned char* p = (const unsigned char*)memchr(h, n[0], hn);
        return p == NULL ? OL_BYTES_NOT_FOUND : (size_t)(p - h);
    }
    const size_t last = hn - m;
    size_t at = 0, charged = 0;
    for (;;) {
        const unsigned char* p = (const unsigned char*)memchr(h + at, n[0], last - at + 1);
        if (p == NULL) return OL_BYTES_NOT_FOUND;
        at = (size_t)(p - h) + 1; /* the place after this one */
        if (p[1] == n[1]) {
            /* A short rest is compared in place: a call costs more. */
            size_t k = 2;
            if (m <= 16) {
                while (k < m && p[k] == n[k]) k++;
            } else if (memcmp(p + 2, n + 2, m - 2) == 0) {
                k = m;
            }
            if (k == m) return at - 1;
        }
        if (at > last) return OL_BYTES_NOT_FOUND;
        if (m > 8 && (charged += m) > 2 * at + 4 * m + 256) {
            size_t found = ol_bytes_two_way(h + at, hn - at, n, m);
            return found == OL_BYTES_NOT_FOUND ? found : at + found;
        }
    }
}

#ifdef __cplusplus
}  // namespace orlith::common
#endif
