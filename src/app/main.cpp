#include "Memory.h"
#include "Program.h"

int main(int argc, char* argv[]) {
    keepFreedMemoryForReuse(); // before anything large is allocated
    return runEqmap(argc, argv);
}
