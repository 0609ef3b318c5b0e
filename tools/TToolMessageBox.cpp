#include "TToolMessageBox.h"

namespace {
thread_local TToolMessageBox::TCollect* Collecting = nullptr;
}

TToolMessageBox::TToolMessageBox(std::ostream& err)
    : FErr(err), FPrevious(SetMessageBoxService(this)) {}

TToolMessageBox::~TToolMessageBox() {
    SetMessageBoxService(FPrevious);
}

TMsgResult TToolMessageBox::Show(const std::string& text, const std::string& caption, TMsgIcon,
                                 TMsgButtons buttons) {
    const std::string line = caption + ": " + text;
    if (Collecting) {
        Collecting->Shown.push_back(line);
    } else {
        std::lock_guard<std::mutex> hold(FLock);
        FErr << line << '\n' << std::flush;
    }
    return UnattendedAnswer(buttons);
}

TToolMessageBox::TCollect::TCollect() : FOuter(Collecting) {
    Collecting = this;
}

TToolMessageBox::TCollect::~TCollect() {
    Collecting = FOuter;
}
