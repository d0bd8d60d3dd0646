#include "cli/Program.h"
#include "core/Memory.h"

int main(int argc, char* argv[]) {
    keepFreedMemoryForReuse(); // before anything large is allocated
    return runEqmap(argc, argv);
}
