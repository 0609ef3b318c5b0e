/*
 * Gives each record page a filter box and the notes beside its list lines. For each page it keeps
 * pointers to the quest's records in list order, so a line number is an index into Records. These
 * pointers are dropped when a section is about to change and taken anew once the operation is
 * done, after which the filter is applied again. Typing in a box only rebuilds the query and
 * filters the records already held.
 */
#include "TQuestLinesView.h"

#include "CQBNFile.h"
#include "CQuestReferences.h"
#include "FChildForm.h"
#include "QtText.h"
#include "QuestSections.h"
#include "TListBox.h"
#include "TRecordPage.h"

#include <QKeyEvent>
#include <QLineEdit>

TQuestLinesView::TQuestLinesView(TChildForm& window, const THashList* hashes,
                                 const TCodeList* codes)
    : QObject(&window), FWindow(window), FSearch(hashes, codes) {
    for (std::size_t at = 0; at < PageSections.size(); ++at) {
        // The lambdas below keep this reference, so the elements of FPages must stay where they
        // are for as long as the boxes and lists can call them.
        TPage& page = FPages[at];
        page.Section = PageSections[at];
        TRecordPage* sheet = window.RecordPage(static_cast<int>(page.Section));
        page.Filter = new QLineEdit;
        page.Filter->setObjectName(QString::fromLatin1(SectionKind(page.Section)->ControlPrefix) +
                                   QStringLiteral("Filter"));
        page.Filter->setPlaceholderText(QStringLiteral("Filter"));
        page.Filter->setClearButtonEnabled(true);
        page.Filter->setToolTip(
            QStringLiteral("Shows the records whose name, hash, Index, type or any value "
                           "holds what is typed"));
        page.Filter->installEventFilter(this);
        sheet->AddAboveList(page.Filter);
        connect(page.Filter, &QLineEdit::textChanged, this, [this, &page] {
            const std::optional<std::string> bytes = ToBytes(page.Filter->text());
            // A character beyond the hash strings' 8-bit set matches nothing.
            page.Query = TSearchQuery(bytes.value_or(std::string(1, '\0')));
            // Text of blanks alone counts as no filter, so it replaces the query just built from
            // it.
            if (page.Filter->text().trimmed().isEmpty())
                page.Query = TSearchQuery();
            ApplyFilter(page);
        });
        sheet->List()->SetNotes([this, &page](int line) -> std::string {
            // The list may ask for a note while Records is empty in the middle of a change; it
            // then gets an empty one.
            if (line < 0 || static_cast<std::size_t>(line) >= page.Records.size())
                return {};
            return FSearch.Notes().Note(*page.Records[static_cast<std::size_t>(line)]);
        });
    }
}

TQuestLinesView::~TQuestLinesView() {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
}

TQuestLinesView::TPage* TQuestLinesView::PageOf(std::uint32_t section) {
    for (TPage& page : FPages)
        if (page.Section == section)
            return &page;
    return nullptr;
}

QLineEdit* TQuestLinesView::Filter(std::uint32_t section) const {
    for (const TPage& page : FPages)
        if (page.Section == section)
            return page.Filter;
    return nullptr;
}

// Ranks count from 1 and Records from 0, so rank 1 reads Records[0]. Rank 0, a rank past the end
// and an unknown section give an empty note.
std::string TQuestLinesView::Note(std::uint32_t section, std::uint32_t rank) const {
    for (const TPage& page : FPages)
        if (page.Section == section && rank >= 1 && rank <= page.Records.size())
            return FSearch.Notes().Note(*page.Records[rank - 1]);
    return {};
}

void TQuestLinesView::Attach(CQBNFile* quest) {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
    FQuest = quest;
    // Done before the return for null, so no pointer to a record of the former quest remains. The
    // text in the boxes stays and filters the next quest too.
    for (TPage& page : FPages) {
        page.Records.clear();
        page.WasShown = false;
        page.Changed = false;
    }
    if (!quest)
        return;
    quest->Changes().Subscribe(this);
    for (TPage& page : FPages) {
        Snapshot(page);
        ApplyFilter(page);
    }
}

// Stores the quest's own record pointers, not copies, so they hold only until the section changes.
// Names runs parallel to Records and is cleared with it; ApplyFilter fills it when needed.
void TQuestLinesView::Snapshot(TPage& page) {
    page.Records.clear();
    page.Names.clear();
    if (!FQuest)
        return;
    const CQBNBaseSection* records = FQuest->Section(page.Section);
    page.Records.reserve(records->Count());
    for (const CQBNBaseRecord* record : *records)
        page.Records.push_back(record);
}

void TQuestLinesView::RecordsChanging(const TRecordsChange& change) {
    // The records named until now may go: no line names them meanwhile.
    if (TPage* page = PageOf(change.Section)) {
        page->Records.clear();
        page->Names.clear();
    }
}

void TQuestLinesView::RecordsChanged(const TRecordsChange& change) {
    TPage* page = PageOf(change.Section);
    if (!page)
        return;
    page->Changed = true;
    // Inside an operation the work waits for its end, so many changes cost one pass. A change
    // outside one has no such end to wait for and is handled at once.
    if (FQuest && !FQuest->Changes().InOperation())
        OperationDone({});
}

void TQuestLinesView::OperationDone(const TQuestOperation&) {
    if (!FQuest)
        return;
    for (TPage& page : FPages) {
        const bool shown = FQuest->Section(page.Section)->Shown;
        const bool fill = shown && !page.WasShown;
        page.WasShown = shown;
        // A page is redone when its records changed, when its section has just become shown, or
        // when it holds no records. The last case costs little, as there is little or nothing to
        // filter.
        if (!page.Changed && !fill && !page.Records.empty())
            continue;
        page.Changed = false;
        Snapshot(page);
        ApplyFilter(page);
        FWindow.RecordPage(static_cast<int>(page.Section))->List()->RefreshNotes();
    }
}

void TQuestLinesView::ApplyFilter(TPage& page) {
    TListBox* list = FWindow.RecordPage(static_cast<int>(page.Section))->List();
    // An empty query lifts the filter with std::nullopt. That differs from an empty vector, which
    // is what a query without matches passes below.
    if (page.Query.Empty()) {
        if (list->Filtered())
            list->SetShownLines(std::nullopt);
        return;
    }
    const CRecordNotes& notes = FSearch.Notes();
    // Looking up names is spared while the user types: they are rebuilt only when Records was
    // taken anew or the notes have a new generation, which would make the kept pointers out of
    // date. A record without a hash gets null, so that both vectors stay the same length.
    if (page.Names.size() != page.Records.size() || page.NamesGeneration != notes.Generation()) {
        page.Names.clear();
        page.NamesGeneration = notes.Generation();
        page.Names.reserve(page.Records.size());
        for (const CQBNBaseRecord* record : page.Records) {
            const std::optional<std::uint32_t> hash = CQuestReferences::HashOf(*record);
            page.Names.push_back(hash ? &notes.HashName(*hash) : nullptr);
        }
    }
    std::vector<int> lines;
    // Collects line numbers in rising order: if the first and last of four records match, the list
    // gets 0 and 3.
    for (std::size_t line = 0; line < page.Records.size(); ++line)
        if (FSearch.Matches(*page.Records[line], page.Section, page.Query, page.Names[line]))
            lines.push_back(static_cast<int>(line));
    list->SetShownLines(std::move(lines));
}

bool TQuestLinesView::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Escape belong to the box: Enter goes to the list, Escape
    // clears the filter first, then goes to the list.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        // Accepting the ShortcutOverride keeps a shortcut from taking the key, which then arrives
        // as a KeyPress; only that one acts and is swallowed. Clearing the box emits textChanged,
        // which lifts the filter, so a second Escape is needed to reach the list.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            for (TPage& page : FPages)
                if (watched == page.Filter) {
                    if (key == Qt::Key_Escape && !page.Filter->text().isEmpty())
                        page.Filter->clear();
                    else
                        FWindow.RecordPage(static_cast<int>(page.Section))->List()->setFocus();
                }
        return event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
}
