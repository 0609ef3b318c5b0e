#include "LanternQbn.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return RunLanternQbn(argc, argv, std::cout, std::cerr);
}
