#include "Memory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A load allocates a handful of blocks of 100 KB to 1 MB (the normalised text, the bytes read
// back, the decoded text, the table's 13,013 cells) and frees them at the next load. By default
// glibc takes blocks over 128 KB straight from mmap and unmaps them when freed, and gives the
// free memory at the heap's top back to the system once it passes 128 KB. Either way the next
// load gets fresh pages, and every 4 KB page costs a fault on first touch: several microseconds
// each on a virtual machine, which made up most of a load's time.
//
// A fixed mmap threshold also stops glibc from moving it up and down on its own as blocks
// come and go, so that the behaviour does not depend on what was freed before.
//
// The cost: up to kTrimThreshold of freed memory may stay with the process at the heap's top
// (it stays reusable by the process, only not by others), and blocks below kMmapThreshold are
// kept in the heap when freed. Blocks of kMmapThreshold and more, such as a paste of 100 MB,
// still come from mmap and go back to the system as soon as they are freed.
void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
    constexpr int kMmapThreshold = 4 * 1024 * 1024;  // bytes
    constexpr int kTrimThreshold = 16 * 1024 * 1024; // bytes
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}
