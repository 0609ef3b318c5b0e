#include "TModalRunner.h"

#include <QDialog>

namespace {
IModalRunner* Runner = nullptr;
} // namespace

int RunModal(QDialog& dialog) {
    if (Runner)
        return Runner->Run(dialog);
    return dialog.exec();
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
