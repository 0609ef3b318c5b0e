#pragma once

#include <string>
#include <vector>

// The modal message box that Qt-free code shows. The editor installs a widget
// implementation; tests install TRecordingMessageBox; without either, messages
// go to standard error so command-line tools still report them.

enum class TMsgIcon { None, Information, Warning, Error, Question };
enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class TMsgResult { OK, Cancel, Yes, No };

class IMessageBox {
  public:
    virtual ~IMessageBox() = default;
    virtual TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                            TMsgButtons buttons) = 0;
};

// The answer of a box nobody can see: the choice that changes nothing (OK
// where it is the only button, else No or Cancel).
TMsgResult UnattendedAnswer(TMsgButtons buttons);

// The service in use; never null.
IMessageBox& MessageBoxService();

// Installs a service (null restores the standard-error one) and returns the
// previous one. Not owned.
IMessageBox* SetMessageBoxService(IMessageBox* service);

// A box that shows through whichever service is in use when it is shown: the
// default sink of the classes that take one, so that a service installed
// after they were made still gets their boxes.
IMessageBox& ServiceMessageBox();

// Shows a box through the service in use.
TMsgResult ShowMessageBox(const std::string& text, const std::string& caption, TMsgIcon icon,
                          TMsgButtons buttons = TMsgButtons::OK);

// Records every box asked for and answers with a preset result (OK by default,
// or the next of Answers while any are left). Installs itself for its lifetime.
class TRecordingMessageBox : public IMessageBox {
  public:
    struct TShown {
        std::string Text;
        std::string Caption;
        TMsgIcon Icon;
        TMsgButtons Buttons;
    };

    TRecordingMessageBox();
    ~TRecordingMessageBox() override;
    TRecordingMessageBox(const TRecordingMessageBox&) = delete;
    TRecordingMessageBox& operator=(const TRecordingMessageBox&) = delete;

    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override;

    std::vector<TShown> Shown;
    std::vector<TMsgResult> Answers;
    TMsgResult DefaultAnswer = TMsgResult::OK;

  private:
    IMessageBox* FPrevious;
};
