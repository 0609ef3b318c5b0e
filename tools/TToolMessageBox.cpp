/*
 * Answers message boxes without a user, printing each at once or keeping it in Shown, and returns
 * UnattendedAnswer for the buttons offered.
 */
#include "TToolMessageBox.h"

TToolMessageBox::TToolMessageBox(std::ostream& err)
    : FErr(err), FPrevious(SetMessageBoxService(this)) {}

TToolMessageBox::~TToolMessageBox() {
    // Puts back what SetMessageBoxService returned at construction, so overlapping instances must
    // end in reverse order.
    SetMessageBoxService(FPrevious);
}

TMsgResult TToolMessageBox::Show(const std::string& text, const std::string& caption, TMsgIcon,
                                 TMsgButtons buttons) {
    std::lock_guard<std::mutex> hold(FLock);
    FErr << caption << ": " << text << '\n' << std::flush;
    return UnattendedAnswer(buttons);
}

TMsgResult TMessageCollector::Show(const std::string& text, const std::string& caption, TMsgIcon,
                                   TMsgButtons buttons) {
    Shown.push_back(caption + ": " + text);
    return UnattendedAnswer(buttons);
}
