// A module as another user could plant it where the window was once looked for (beside the
// program, or in ../lib/eqmap/): loading it runs its constructor, which leaves a marker file
// at EQMAP_PLANTED_MARKER. The program must never load it.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMarker() {
    if (const char* marker = std::getenv("EQMAP_PLANTED_MARKER"))
        if (std::FILE* file = std::fopen(marker, "w")) std::fclose(file);
}

} // namespace

// The entry the window module once had, so that a program still looking for one would run it.
extern "C" __attribute__((visibility("default"))) int eqmap_window_main(int, char**, const char*) {
    return 0;
}
