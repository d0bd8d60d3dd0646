/* The yardstick of the FDSN text reader: a single-pass parse written plainly in C. The file is
 * mapped, each line split at '|', the time (year to milliseconds) and the latitude, longitude,
 * depth and magnitude parsed; the columns are those bench/make_catalogues.py writes. Prints the
 * events parsed and a sum of their values, so that nothing is optimised away.
 *
 *   fdsn_plain FILE */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static long digits(const char** p, int n) {
    long v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (*(*p)++ - '0');
    return v;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 1;
    const char* data = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return 1;
    const char* end = data + st.st_size;
    const char* p = memchr(data, '\n', (size_t)st.st_size) + 1; /* the header */
    long events = 0;
    double sum = 0;
    char number[64];
    while (p < end) {
        const char* eol = memchr(p, '\n', (size_t)(end - p));
        if (!eol) eol = end;
        const char* field[13];
        int n = 0;
        for (const char* s = p; n < 13 && s <= eol;) {
            field[n++] = s;
            const char* bar = memchr(s, '|', (size_t)(eol - s));
            s = bar ? bar + 1 : eol + 1;
        }
        if (n >= 11) {
            const char* t = field[1];
            const long year = digits(&t, 4);
            ++t;
            const long month = digits(&t, 2);
            ++t;
            const long day = digits(&t, 2);
            ++t;
            const long hour = digits(&t, 2);
            ++t;
            const long minute = digits(&t, 2);
            ++t;
            const long second = digits(&t, 2);
            ++t;
            const long ms = digits(&t, 3);
            sum += (double)(year + month + day + hour + minute + second + ms);
            static const int wanted[] = {2, 3, 4, 10};
            for (int k = 0; k < 4; ++k) {
                const char* s = field[wanted[k]];
                const size_t len = (size_t)(field[wanted[k] + 1] - 1 - s);
                memcpy(number, s, len < 63 ? len : 63);
                number[len < 63 ? len : 63] = 0;
                sum += strtod(number, NULL);
            }
            ++events;
        }
        p = eol + 1;
    }
    printf("%ld events, sum %.1f\n", events, sum);
    return 0;
}
