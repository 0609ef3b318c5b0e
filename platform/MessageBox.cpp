/*
 * Routes message boxes through one replaceable service pointer, which starts at an object that
 * prints to standard error and gives the unattended answer. SetMessageBoxService swaps the pointer
 * and returns the old one, which TRecordingMessageBox keeps to restore on destruction.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {

class TStdErrMessageBox : public IMessageBox {
  public:
    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon,
                    TMsgButtons buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return UnattendedAnswer(buttons);
    }
};

TStdErrMessageBox StdErrBox;
IMessageBox* Service = &StdErrBox;

class TServiceMessageBox : public IMessageBox {
  public:
    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override {
        // Reads the pointer at each call instead of keeping a copy. Installing ServiceBox itself
        // as the service would make this call itself without end.
        return Service->Show(text, caption, icon, buttons);
    }
};

TServiceMessageBox ServiceBox;

} // namespace

TMsgResult UnattendedAnswer(TMsgButtons buttons) {
    switch (buttons) {
    case TMsgButtons::OK:
        return TMsgResult::OK;
    case TMsgButtons::YesNo:
        return TMsgResult::No;
    case TMsgButtons::OKCancel:
    case TMsgButtons::YesNoCancel:
        return TMsgResult::Cancel;
    }
    // Reached only for a value outside the enumerators.
    return TMsgResult::Cancel;
}

IMessageBox& MessageBoxService() {
    return *Service;
}

IMessageBox* SetMessageBoxService(IMessageBox* service) {
    IMessageBox* previous = Service;
    Service = service ? service : &StdErrBox;
    return previous;
}

IMessageBox& ServiceMessageBox() {
    return ServiceBox;
}

TMsgResult ShowMessageBox(const std::string& text, const std::string& caption, TMsgIcon icon,
                          TMsgButtons buttons) {
    return Service->Show(text, caption, icon, buttons);
}

TRecordingMessageBox::TRecordingMessageBox() : FPrevious(SetMessageBoxService(this)) {}

TRecordingMessageBox::~TRecordingMessageBox() {
    // Puts back the service found at construction, so nested recorders must end in reverse order.
    SetMessageBoxService(FPrevious);
}

TMsgResult TRecordingMessageBox::Show(const std::string& text, const std::string& caption,
                                      TMsgIcon icon, TMsgButtons buttons) {
    Shown.push_back({text, caption, icon, buttons});
    // Preset answers are used up front to back and returned whatever the buttons are;
    // DefaultAnswer applies once they run out.
    if (!Answers.empty()) {
        TMsgResult answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    return DefaultAnswer;
}
