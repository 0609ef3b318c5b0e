#include "LanternQbn.h"
#include "TDescriptorOutput.h"

#include <csignal>
#include <iostream>
#include <ostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails as an error we report,
    // instead of the signal ending the program before it can clean up.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    TDescriptorOutput standardOutput(1);
    std::ostream out(&standardOutput);
    return RunLanternQbn(argc, argv, out, std::cerr);
}
