#pragma once

#include <QString>

#include <functional>
#include <vector>

class QDialog;

// Every modal dialog of the windows runs through RunModal, so tests can answer
// a dialog without a person: they install a runner that looks at the dialog
// and returns a result instead of running its loop.
class IModalRunner {
  public:
    virtual ~IModalRunner() = default;
    // The dialog's result (QDialog::Accepted or Rejected, or a custom code).
    virtual int Run(QDialog& dialog) = 0;
};

// QDialog::exec() of the dialog, or the installed runner's answer.
int RunModal(QDialog& dialog);

// Installs a runner (null restores exec()) and returns the previous one. Not
// owned.
IModalRunner* SetModalRunner(IModalRunner* runner);

// Answers every dialog through a function (Rejected when none is given) and
// installs itself for its lifetime. The function may drive the dialog first
// (tick a box, click a button) and return dialog.result().
class TAnsweringModalRunner : public IModalRunner {
  public:
    explicit TAnsweringModalRunner(std::function<int(QDialog&)> answer = {});
    ~TAnsweringModalRunner() override;
    TAnsweringModalRunner(const TAnsweringModalRunner&) = delete;
    TAnsweringModalRunner& operator=(const TAnsweringModalRunner&) = delete;

    int Run(QDialog& dialog) override;

    std::function<int(QDialog&)> Answer;
    // The window titles of the dialogs run, in order.
    std::vector<QString> Titles;

  private:
    IModalRunner* FPrevious;
};
