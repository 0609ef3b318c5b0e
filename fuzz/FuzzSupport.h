#pragma once

// Shared by the harnesses: silence for the message boxes (a symbol-table
// warning, a missing data file: expected on every run, nobody answers), and
// the way a broken expectation ends the run.

#include "MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_support {

class TSilentBox : public IMessageBox {
  public:
    TMsgResult Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgResult::OK;
    }
};

// Installs the silent box once per process.
inline void Silence() {
    static TSilentBox silence;
    static IMessageBox* const previous = SetMessageBoxService(&silence);
    (void)previous;
}

// Reports what went wrong and aborts, which libFuzzer saves as a crash.
[[noreturn]] inline void Fault(const char* harness, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", harness, what.c_str());
    std::abort();
}

} // namespace fuzz_support
