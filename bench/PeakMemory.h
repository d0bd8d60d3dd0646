#pragma once

// The peak resident set of this process so far, in KiB (VmHWM of /proc/self/status), or -1
// where it cannot be read. Read by each child of the bench just before it exits: unlike the
// ru_maxrss its parent gets back, it never includes the parent's memory, which a spawned
// child inherits into its rusage at exec.

#include <cstdio>
#include <cstring>

inline long peakResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kib);
            break;
        }
    std::fclose(status);
    return kib;
}

// What a child prints for its parent to read: "peak_kib=N".
inline void reportPeak() {
    std::printf("peak_kib=%ld\n", peakResidentKiB());
}
