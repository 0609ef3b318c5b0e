/*
 * Compares a quest file with the quest in a window and lists the differences in a dialog that
 * leads back to the records. ShowQuestComparison reads both sides as CQBNFile objects, hands them
 * to DiffQuests and gives the result to a dialog the window owns. Each list item stores its index
 * in FDifferences; activating it runs Activated, which can emit GoToRecord, and the connected
 * handler moves the window. The dialog is not modal, so the quest may change while it is open and
 * the handler checks the rank again.
 */
#include "TQuestCompareDialog.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "FChildForm.h"
#include "QtText.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TListBox.h"
#include "TQuestReferencesView.h"
#include "TQuestWindowHost.h"
#include "TRecordPage.h"

#include <QFile>
#include <QTabWidget>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Enter on a line goes to it instead of closing the dialog.
class TDifferenceList : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            // Takes the same path as a double click. The accept() below keeps Enter from reaching
            // the dialog, which would press its default button.
            emit itemActivated(currentItem());
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

// The quests compared are read only to be compared: their warnings (a symbol
// table) were shown when the files were opened.
class TSilentMessages : public IMessageBox {
  public:
    // Shows nothing and answers Cancel whatever is asked, so reading a quest does not stop for the
    // user.
    TMsgResult Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgResult::Cancel;
    }
};

} // namespace

TQuestCompareDialog::TQuestCompareDialog(const QString& caption, const QString& against,
                                         std::vector<TQuestDifference> differences, QWidget* parent)
    : QDialog(parent), FDifferences(std::move(differences)) {
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);

    // Read from FDifferences, since the parameter has been moved from. The text of against goes in
    // last, so a "%1" in a path is not taken for a place to fill.
    const QString count =
        FDifferences.empty()
            ? QStringLiteral("No differences from %1.").arg(against)
            : QStringLiteral("%1 difference(s) from %2:").arg(FDifferences.size()).arg(against);
    FSummary = new QLabel(count, this);
    FSummary->setObjectName(QStringLiteral("CompareSummary"));
    // Paths and record lines come from files: never rich text.
    FSummary->setTextFormat(Qt::PlainText);
    FSummary->setWordWrap(true);
    layout->addWidget(FSummary);

    FLines = new TDifferenceList(this);
    FLines->setObjectName(QStringLiteral("CompareLines"));
    FLines->setUniformItemSizes(true);
    for (std::size_t at = 0; at < FDifferences.size(); ++at) {
        auto* item = new QListWidgetItem(ToQString(DifferenceLine(FDifferences[at])), FLines);
        item->setData(Qt::UserRole, static_cast<qulonglong>(at));
    }
    // A current line from the start lets Enter work at once.
    if (FLines->count() > 0)
        FLines->setCurrentRow(0);
    FLines->setVisible(!FDifferences.empty());
    connect(FLines, &QListWidget::itemActivated, this, &TQuestCompareDialog::Activated);
    layout->addWidget(FLines, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CompareClose"));
    // Close has the reject role, so the button box reports it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    resize(640, 360);
}

void TQuestCompareDialog::Activated(QListWidgetItem* item) {
    const auto at = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    if (at >= FDifferences.size())
        return;
    const TQuestDifference& difference = FDifferences[at];
    if (difference.Section == 0)
        return; // the header and the symbol table have no page
    emit GoToRecord(difference.Section, difference.RankB);
}

TQuestCompareDialog* ShowQuestComparison(TChildForm& window, const std::string& path,
                                         const QString& caption, const QString& against) {
    CQBNFile* quest = window.QBNFile();
    if (!quest)
        return nullptr;
    // Declared before both quests, so it is destroyed after them.
    TSilentMessages silent;
    std::unique_ptr<CQBNFile> other;
    std::unique_ptr<CQBNFile> current;
    const std::string title = ToBytes(caption).value_or(std::string());
    try {
        other = std::make_unique<CQBNFile>(path, nullptr, silent);
    } catch (const Exception& error) {
        ShowMessageBox(ToBytes(PathToQString(path)).value_or(path) + ": " + error.Message(), title,
                       TMsgIcon::Error, TMsgButtons::OK);
        return nullptr;
    }
    try {
        // Through the bytes a save would write, so the header is the one the
        // quest would have on disk.
        current = std::make_unique<CQBNFile>(quest->Bytes(), nullptr, silent);
    } catch (const Exception& error) {
        ShowMessageBox(error.Message(), title, TMsgIcon::Error, TMsgButtons::OK);
        return nullptr;
    }

    IQuestWindowHost* host = window.Host();
    // Empty lists serve a window without a host or a host without lists; they must last until
    // DiffQuests returns.
    THashList noHashes;
    TCodeList noCodes;
    const THashList& hashes = host && host->HashList() ? *host->HashList() : noHashes;
    const TCodeList& codes = host && host->CodeList() ? *host->CodeList() : noCodes;

    // The file comes first and the window's quest second, so RankB is a rank in the window's
    // quest.
    auto* dialog = new TQuestCompareDialog(caption, against,
                                           DiffQuests(*other, *current, hashes, codes), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &TQuestCompareDialog::GoToRecord, &window,
                     [&window](std::uint32_t section, std::uint32_t rank) {
                         // Rank 5 of a section that now holds 4 records fails this test, as does
                         // rank 0, and leads to the section's page, if there is one.
                         if (window.QBNFile() &&
                             rank <= window.QBNFile()->Section(section)->Count() && rank > 0) {
                             window.References()->GoTo(section, rank);
                         } else if (TRecordPage* page =
                                        window.RecordPage(static_cast<int>(section))) {
                             window.Pages()->setCurrentWidget(page);
                             page->List()->setFocus(Qt::OtherFocusReason);
                         }
                         window.activateWindow();
                     });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
