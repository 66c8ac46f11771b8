// talverwick-batch: the headless batch trainer. See BatchUsage() or run it with --help.
#include <iostream>
#include <string>
#include <vector>

#include "batch_trainer.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const volatile std::sig_atomic_t& stop = talverwick::InstallInterruptFlag();
    return talverwick::RunBatch(args, std::cout, std::cerr, stop);
}
