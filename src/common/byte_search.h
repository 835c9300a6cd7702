/* The first place a run of bytes occurs in another, in time linear in both
   lengths whatever the bytes. Written once in the common subset of C and C++:
   the C++ engines include this header and the native runtime carries its
   text, so every engine finds the same places at the same cost.

   Most searches take the quick route: memchr to each place the needle's first
   byte occurs, memcmp for the rest. Each such place can cost the needle's
   length, so a text dense with them and a long needle would cost the product
   of the two lengths. Once the quick route has been charged more than a few
   times the bytes it passed, the search goes on from there with the Two-Way
   algorithm of Crochemore and Perrin, which reads each byte of the text a
   bounded number of times and keeps no more than a table of 256 shifts (the
   form with the shift on the window's last byte, as in glibc's memmem for long
   needles). A needle of up to 8 bytes never leaves the quick route. */
#ifdef __cplusplus
#pragma once
#include <stddef.h>
#include <string.h>
namespace orlith::common {
#endif

/* What the search gives when the needle does not occur. */
#define OL_BYTES_NOT_FOUND ((size_t)-1)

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
static inline size_t ol_bytes_two_way(const unsigned char* h, size_t hn, const unsigned char* n, size_t m) {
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
   the empty needle, OL_BYTES_NOT_FOUND when there is none. */
static inline size_t ol_find_bytes(const char* hay, size_t hn, const char* needle, size_t m) {
    if (m == 0) return 0;
    if (hay == NULL || needle == NULL || m > hn) return OL_BYTES_NOT_FOUND;
    const unsigned char* h = (const unsigned char*)hay;
    const unsigned char* n = (const unsigned char*)needle;
    const size_t last = hn - m;
    size_t at = 0, charged = 0;
    while (at <= last) {
        const unsigned char* p = (const unsigned char*)memchr(h + at, n[0], last - at + 1);
        if (p == NULL) return OL_BYTES_NOT_FOUND;
        at = (size_t)(p - h);
        if (memcmp(p + 1, n + 1, m - 1) == 0) return at;
        at++;
        charged += m;
        if (charged > 8 * at + 4 * m && at <= last) {
            size_t found = ol_bytes_two_way(h + at, hn - at, n, m);
            return found == OL_BYTES_NOT_FOUND ? found : at + found;
        }
    }
    return OL_BYTES_NOT_FOUND;
}

#ifdef __cplusplus
}  // namespace orlith::common
#endif
