#include "Program.h"

int main(int argc, char* argv[]) {
    return runEqmap(argc, argv);
}
