/*
 * Carries out the record commands on the page that TargetPage returns; it also checks that a quest
 * is attached, so the code after it can dereference FQuest. Copy extracts the chosen records and
 * puts them on the clipboard as JSON. Paste parses such JSON and, like Duplicate with an extract
 * of its own, ends in PasteAt. The commands that change the quest call ConfirmEdits first and stop
 * if it fails. Extracting, pasting and renumbering run inside TLanternApplication::Guard.
 */
#include "TRecordCommands.h"

#include "CQBNFile.h"
#include "CQuestNameBox.h"
#include "CQuestReferences.h"
#include "Exception.h"
#include "FChildForm.h"
#include "MessageBox.h"
#include "QBNEventDispatcher.h"
#include "QtText.h"
#include "QuestRecordsJson.h"
#include "QuestSections.h"
#include "TChangeIndexDialog.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TModalRunner.h"
#include "TRecordPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>

namespace {

const char* const PasteCaption = "Paste Records";

} // namespace

TRecordCommands::TRecordCommands(TChildForm& window, QMenu& menu)
    : QObject(&window), FWindow(window) {
    menu.addSeparator();
    const auto add = [&](const char* name, const QString& caption, QKeySequence keys,
                         auto handler) {
        QAction* action = menu.addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // With this as the context, the connection ends with this object even if the menu's action
        // lives longer.
        connect(action, &QAction::triggered, this, handler);
    };
    add("MenuItemCopyRecord", QStringLiteral("&Copy Record"), QKeySequence(Qt::CTRL | Qt::Key_C),
        [this] { Copy(false); });
    add("MenuItemCopyWithReferences", QStringLiteral("Copy &with References"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { Copy(true); });
    add("MenuItemPasteRecords", QStringLiteral("&Paste Records"),
        QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Paste(); });
    add("MenuItemDuplicateRecord", QStringLiteral("&Duplicate Record"),
        QKeySequence(Qt::CTRL | Qt::Key_D), [this] { Duplicate(); });
    // The empty key sequence leaves this item without a shortcut.
    add("MenuItemChangeIndex", QStringLiteral("Change &Index..."), QKeySequence(),
        [this] { ChangeIndex(); });
}

// Null when the page on show is no record page, when no quest is attached, or when a line edit
// inside the page has the focus. Every command starts here and does nothing on null.
TRecordPage* TRecordCommands::TargetPage() const {
    auto* page = qobject_cast<TRecordPage*>(FWindow.Pages()->currentWidget());
    if (!page || !FQuest)
        return nullptr;
    // A text or hex field keeps its own keys.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus) && qobject_cast<const QLineEdit*>(focus))
        return nullptr;
    return page;
}

int TRecordCommands::SectionOf(const TRecordPage& page) const {
    return FWindow.GetSectionNumber(&page);
}

// Lines outside the section are dropped: with 3 records, -1 and 3 go and 0 to 2 stay. The
// section's entry is made by the first line kept, so with none kept the selection is empty and
// Copy stops before touching the clipboard.
TRecordSelection TRecordCommands::Selected(TRecordPage& page) const {
    const auto section = static_cast<std::uint32_t>(SectionOf(page));
    const std::int64_t records = FQuest->Section(section)->Count();
    std::vector<int> lines = page.List()->SelectedLines();
    if (lines.empty())
        lines.push_back(page.List()->SelectedLine());
    TRecordSelection selection;
    for (int line : lines)
        if (line >= 0 && line < records)
            selection[section].push_back(static_cast<std::uint32_t>(line));
    return selection;
}

// An unchanged page sends no event and counts as confirmed, so the caller goes on.
bool TRecordCommands::ConfirmEdits(TRecordPage& page) {
    if (!page.Changed)
        return true;
    const auto section = static_cast<std::int8_t>(SectionOf(page));
    return TLanternApplication::Guard([&] { QBN::EventDispatcher(*FQuest, section, seOK); });
}

// The range is tested in signed numbers before the cast, which would turn a negative Current into
// a huge rank. With 3 records, a Current of 3 gives no rank.
std::optional<std::uint32_t> TRecordCommands::CurrentRank(std::uint32_t section) const {
    const CQBNBaseSection& records = *FQuest->Section(section);
    if (records.Current < 0 || records.Current >= static_cast<std::int64_t>(records.Count()))
        return std::nullopt;
    return static_cast<std::uint32_t>(records.Current);
}

void TRecordCommands::Copy(bool withReferences) {
    TRecordPage* page = TargetPage();
    if (!page)
        return;
    TLanternApplication::Guard([&] {
        TRecordSelection selection = Selected(*page);
        if (selection.empty())
            return;
        if (withReferences)
            selection = WithReferences(*FQuest, selection);
        const auto records = ExtractRecords(*FQuest, selection);
        const QByteArray json = QByteArray::fromStdString(
            ExportRecords(*records, ToBytes(FWindow.QuestNameBox()->QuestName()).value_or(""))
                .dump(2) +
            "\n");
        // The clipboard takes ownership of data, so it is not deleted here. Both formats carry the
        // same JSON: Paste looks for RecordsMimeType first and falls back on plain text, so
        // records kept in a text file can be pasted too.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(RecordsMimeType), json);
        data->setText(QString::fromUtf8(json));
        QApplication::clipboard()->setMimeData(data);
    });
}

void TRecordCommands::PasteAt(TRecordPage& page, const CQBNFile& records,
                              const std::string& caption, const TPastePlaces& places) {
    const auto section = static_cast<std::uint32_t>(SectionOf(page));
    TLanternApplication::Guard([&] {
        try {
            // A refusal is caught inside the guard, to be shown as a warning with the reason it
            // carries. Other exceptions pass on to the guard.
            PasteRecords(*FQuest, records, section, caption, places);
        } catch (const ERecordTransfer& refused) {
            ShowMessageBox(refused.Message(), PasteCaption, TMsgIcon::Warning);
        }
    });
    // The list gets the focus whether or not the paste went through, so the keyboard stays on the
    // records.
    page.List()->setFocus();
}

void TRecordCommands::Paste() {
    TRecordPage* page = TargetPage();
    if (!page)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(RecordsMimeType);
    std::string text;
    if (data && data->hasFormat(format))
        text = data->data(format).toStdString();
    else if (data && data->hasText())
        text = data->text().toStdString();
    // why: nothing, or a line beginning with its line end.
    const auto refuse = [](const std::string& why) {
        ShowMessageBox("The clipboard holds no quest records." + why, PasteCaption,
                       TMsgIcon::Warning);
    };
    std::unique_ptr<CQBNFile> records;
    // With neither format on the clipboard, text is still empty here and takes the same path as
    // any other text. Handlers are tried in order, so the one that can tell what is wrong with the
    // JSON stands before the general one.
    try {
        records = ImportRecords(text);
    } catch (const EBadQuestJson& bad) {
        refuse("\n" + bad.Message());
        return;
    } catch (const Exception&) {
        refuse("");
        return;
    }
    const std::uint32_t count = RecordCount(*records);
    // Text can parse well and still hold no records; that is refused like a clipboard without any.
    if (count == 0) {
        refuse("");
        return;
    }
    // Only now, with records in hand: a refused clipboard leaves the page's pending edits
    // unconfirmed.
    if (!ConfirmEdits(*page))
        return;
    PasteAt(*page, *records,
            "Paste " + std::to_string(count) + (count == 1 ? " record" : " records"), {});
}

void TRecordCommands::Duplicate() {
    TRecordPage* page = TargetPage();
    if (!page || !ConfirmEdits(*page))
        return;
    const auto section = static_cast<std::uint32_t>(SectionOf(*page));
    // The current record alone: the lines selected beside it are Copy's.
    const std::optional<std::uint32_t> current = CurrentRank(section);
    if (!current)
        return;
    // A rank counts from 0 and the caption from 1. For rank 4 the caption names record 5, and the
    // place passed on is 5, the rank just after the original.
    const std::uint32_t rank = *current;
    std::unique_ptr<CQBNFile> records;
    // On a failed extract records stays null, so the return keeps PasteAt from dereferencing it.
    if (!TLanternApplication::Guard([&] {
            records = ExtractRecords(*FQuest, {{section, {rank}}});
        }))
        return;
    // The copy follows the record and becomes the current one.
    PasteAt(*page, *records,
            std::string("Duplicate ") + SectionKind(section)->Singular + " " +
                std::to_string(rank + 1),
            {{section, rank + 1}});
}

void TRecordCommands::ChangeIndex() {
    TRecordPage* page = TargetPage();
    if (!page)
        return;
    const auto section = static_cast<std::uint32_t>(SectionOf(*page));
    const TSectionKind& kind = *SectionKind(section);
    const int width = IndexWidth(section);
    // A width of 0 marks a section whose records have no Index. This is tested before
    // ConfirmEdits, so the message costs the user no early confirmation of edits.
    if (width == 0) {
        ShowMessageBox(std::string("The ") + kind.Plural + " have no Index.", "Change Index",
                       TMsgIcon::Information);
        return;
    }
    if (!ConfirmEdits(*page))
        return;
    // Read after ConfirmEdits, so that the rank and the Index shown in the dialog come from the
    // quest as the confirmed edits left it.
    const std::optional<std::uint32_t> current = CurrentRank(section);
    if (!current)
        return;
    const std::uint32_t rank = *current;
    const std::string what = std::string(kind.Singular) + " " + std::to_string(rank + 1);
    // Get counts from 1, so rank 4 is fetched as record 5. When IndexOf gives no value the dialog
    // starts from 0.
    const std::uint32_t index =
        CQuestReferences::IndexOf(*FQuest->Section(section)->Get(rank + 1)).value_or(0);
    TChangeIndexDialog dialog(ToQString(what), width, index, &FWindow);
    // Cancelling leaves the Index alone, but edits confirmed above stay confirmed.
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    TLanternApplication::Guard([&] {
        try {
            RenumberRecord(*FQuest, section, rank, dialog.Index(), "Change Index of " + what);
        } catch (const ERecordTransfer& refused) {
            ShowMessageBox(refused.Message(), "Change Index", TMsgIcon::Warning);
        }
    });
    page->List()->setFocus();
}
