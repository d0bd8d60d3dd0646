#include "CommandLine.h"

int main(int argc, char* argv[]) {
    return runEqmap(argc, argv);
}
