#include "TModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {
IModalRunner* Runner = nullptr;
} // namespace

int RunModal(QDialog& dialog) {
    if (Runner)
        return Runner->Run(dialog);
    // Without a window manager nothing hands the keyboard back to the window
    // the dialog stood over, and its shortcuts would be dead until a click.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const int result = dialog.exec();
    if (active && active != &dialog && QApplication::activeWindow() != active)
        active->activateWindow();
    return result;
}

IModalRunner* SetModalRunner(IModalRunner* runner) {
    IModalRunner* previous = Runner;
    Runner = runner;
    return previous;
}

TAnsweringModalRunner::TAnsweringModalRunner(std::function<int(QDialog&)> answer)
    : Answer(std::move(answer)), FPrevious(SetModalRunner(this)) {}

TAnsweringModalRunner::~TAnsweringModalRunner() {
    SetModalRunner(FPrevious);
}

int TAnsweringModalRunner::Run(QDialog& dialog) {
    Titles.push_back(dialog.windowTitle());
    if (!Answer)
        return QDialog::Rejected;
    return Answer(dialog);
}
