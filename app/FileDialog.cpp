/*
 * Routes requests for a path through one replaceable service pointer, which starts at Qt's
 * dialogs. A TAnsweringFileDialog puts itself there when constructed and restores its predecessor
 * when destroyed, so nested ones must end in reverse order.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace {

TQtFileDialog QtDialogs;
IFileDialog* Service = &QtDialogs;

} // namespace

IFileDialog& FileDialogService() {
    return *Service;
}

IFileDialog* SetFileDialogService(IFileDialog* service) {
    IFileDialog* previous = Service;
    Service = service ? service : &QtDialogs;
    return previous;
}

std::optional<QString> TQtFileDialog::Ask(QWidget* parent, const TFileDialogRequest& request) {
    const QString path = request.Kind == TFileDialogRequest::TKind::Open
                             ? QFileDialog::getOpenFileName(parent, request.Caption,
                                                            request.FileName, request.Filter)
                             : QFileDialog::getSaveFileName(parent, request.Caption,
                                                            request.FileName, request.Filter);
    // Qt returns an empty string when the user cancels.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

TAnsweringFileDialog::TAnsweringFileDialog() : FPrevious(SetFileDialogService(this)) {}

TAnsweringFileDialog::~TAnsweringFileDialog() {
    SetFileDialogService(FPrevious);
}

std::optional<QString> TAnsweringFileDialog::Ask(QWidget*, const TFileDialogRequest& request) {
    Requests.push_back(request);
    // The request is already recorded, so its index is the size minus one. With two answers, the
    // first request gets Answers[0] and the third, at size 3, is cancelled.
    if (Requests.size() > Answers.size())
        return std::nullopt;
    return Answers[Requests.size() - 1];
}
