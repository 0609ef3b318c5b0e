#pragma once

// Shared by the quest harnesses: silence for the model's message boxes, and
// the way a broken expectation ends the run.

#include "MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quest_fuzz {

// The symbol-table warning would otherwise go to standard error on every run.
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

} // namespace quest_fuzz
