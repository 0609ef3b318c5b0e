/*
 * Builds three kinds of file dialog, runs them and returns the chosen path, or nothing when the
 * user cancels. Each member that asks for a file builds its dialog with the matching Make function
 * and passes it to Run, which goes through RunModal so that an installed runner can answer
 * instead. The settings are complete before the dialog runs, so they can be examined without
 * showing it.
 */
#include "TQtFileDialog.h"

#include "QtText.h"
#include "TModalRunner.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {

QString QuestFilter() {
    return QStringLiteral("QBN Files (*.qbn *.QBN)");
}

// Wide enough to read every column of the detail view (name, size, type,
// date and time), as far as the screen allows.
void Widen(QFileDialog& dialog) {
    QSize size(860, 500);
    // Limits width and height separately: on a screen with 800 by 480 free, the dialog is 800 by
    // 480.
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
    // This is the name Qt's own dialog gives its detail view; when there is no such child, just
    // the size is set.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Comes after the call for all columns, which would overwrite it. The name column takes
        // the width the others leave.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

std::optional<std::string> Run(QFileDialog& dialog) {
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().first());
}

} // namespace

std::unique_ptr<QFileDialog> TQtFileDialog::MakeOpenDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QuestFilter());
    dialog->setOption(QFileDialog::ReadOnly, false);
    Widen(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> TQtFileDialog::MakeSaveDialog(QWidget* parent,
                                                           const std::string& proposed) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QuestFilter());
    // Added to a name typed without a suffix: "quest" comes back as "quest.qbn".
    dialog->setDefaultSuffix(QStringLiteral("qbn"));
    // Asking before replacing a file is the dialog's default (no
    // DontConfirmOverwrite); a chosen folder must exist to be entered.
    if (!proposed.empty())
        dialog->selectFile(PathToQString(proposed));
    Widen(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> TQtFileDialog::MakeUpdateDialog(QWidget* parent,
                                                             const std::string& proposed) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // "*" rather than "*.*": on this platform many files have no dot.
    dialog->setNameFilters(
        {QStringLiteral("Hash List Data File (*.hld)"), QStringLiteral("All Files (*)")});
    if (!proposed.empty())
        dialog->selectFile(PathToQString(proposed));
    Widen(*dialog);
    return dialog;
}

std::optional<std::string> TQtFileDialog::OpenQuestFile() {
    // The temporary dialog lives until Run has returned, so its selected files can still be read.
    return Run(*MakeOpenDialog(FParent));
}

std::optional<std::string> TQtFileDialog::SaveQuestFile(const std::string& proposed) {
    return Run(*MakeSaveDialog(FParent, proposed));
}

std::optional<std::string> TQtFileDialog::OpenUpdateFile(const std::string& proposed) {
    // An open modal dialog blocks the windows under it, so the file dialog goes over it rather
    // than over FParent.
    QWidget* parent = QApplication::activeModalWidget();
    return Run(*MakeUpdateDialog(parent ? parent : FParent, proposed));
}
