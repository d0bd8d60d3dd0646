#pragma once

// Sets the C library's allocator up so that the blocks a load frees (a few hundred KB to a few
// MB each) are kept for the next load instead of being handed back to the system. Call it once,
// at the start of the process, before anything big is allocated. Does nothing where the C
// library is not glibc.
void keepFreedMemoryForReuse();
