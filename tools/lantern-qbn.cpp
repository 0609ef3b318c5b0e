#include "LanternQbn.h"
#include "Process.h"
#include "TDescriptorOutput.h"

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A write beyond the file-size limit fails as an error we report.
    PrepareProcess();
    // File names are UTF-8 from here on, whatever the system handed main().
    const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    TDescriptorOutput standardOutput(1);
    std::ostream out(&standardOutput);
    return RunLanternQbn(static_cast<int>(arguments.size()), pointers.data(), out, std::cerr);
}
