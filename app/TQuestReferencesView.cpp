/*
 * Keeps the target labels of the Codes page and the "Used by" lists in step with the quest through
 * one resolved set of references, FReferences. Announcements drive it: FEventDepth counts the
 * operations under way, FPending notes that records changed, and OperationDone resolves and
 * refreshes. Edits in a row refresh that row alone, after EnsureCurrent has compared the stored
 * record pointers with the quest's. FRebuilds numbers the resolutions, which lets an unchanged
 * list be skipped. The quest resolved is the one FWindow.QBNFile gives, while FQuest serves the
 * subscription.
 */
#include "TQuestReferencesView.h"

#include "CQBNFile.h"
#include "CQBNMsgRecord.h"
#include "CQBNSubRecord.h"
#include "CRecordNotes.h"
#include "FChildForm.h"
#include "QtText.h"
#include "QuestSections.h"
#include "TChildLabel.h"
#include "TCodePage.h"
#include "TCodeRecordTypeList.h"
#include "THashList.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TRecordPage.h"
#include "TReferenceLabel.h"
#include "TUsedByList.h"

#include <QEvent>
#include <QShortcut>
#include <QTabWidget>

#include <exception>

namespace {

const QKeySequence GoToKeys(Qt::CTRL | Qt::Key_G);

} // namespace

TQuestReferencesView::TQuestReferencesView(TChildForm& window, THashList* hashList)
    : QObject(&window), FWindow(window), FHashList(hashList) {
    // The window's pages must exist before this view is made, as the rows and lists are put on
    // them here.
    auto* codes = qobject_cast<TCodePage*>(window.RecordPage(CQuestReferences::CodeSection));
    for (int number = 1; number <= 5; ++number) {
        const std::size_t at = static_cast<std::size_t>(number - 1);
        auto* row = dynamic_cast<TMsgSubRecord*>(&codes->CodeSubRec(number));
        auto* target = new TReferenceLabel;
        target->setObjectName(QStringLiteral("CodeSubRecTarget%1").arg(number));
        // Its text starts under the row's "Reference" column.
        target->SetIndent(row->TypeLabel->x());
        codes->SetUnderRow(number, target);
        // Asks isHidden and not isVisible, which would also be false for a row that is merely on a
        // page not on screen. Later changes arrive through eventFilter.
        target->setVisible(!row->isHidden());
        FRows[at] = row;
        FTargets[at] = target;
        row->installEventFilter(this);
        // OnChange comes with every change of the index, typed or set.
        connect(row->IndexEdit, &TLongHexEdit::OnChange, this, [this, number] {
            if (FEventDepth > 0)
                return; // a section showing a record; the event's end refreshes
            EnsureCurrent();
            RefreshRow(number);
        });
        connect(target, &TReferenceLabel::GoTo, this, [this, number] { GoToTarget(number); });
        // A shortcut of this context works only while the focus is inside its holder. Row and
        // label therefore get one each, and the same keys in five rows do not clash.
        for (QWidget* holder : {static_cast<QWidget*>(row), static_cast<QWidget*>(target)}) {
            auto* keys = new QShortcut(GoToKeys, holder);
            keys->setContext(Qt::WidgetWithChildrenShortcut);
            connect(keys, &QShortcut::activated, this, [this, number] { GoToTarget(number); });
        }
    }
    // A type picked or set presets the rows' sections without touching their
    // indexes; these run after the page's own handlers.
    auto* types = dynamic_cast<TCodeRecordTypeList*>(&codes->CodeRecordType());
    const auto refresh = [this] {
        if (FEventDepth > 0)
            return;
        EnsureCurrent();
        RefreshRows();
    };
    connect(types, &TCodeRecordTypeList::OnChange, this, refresh);
    connect(types, &TCodeRecordTypeList::OnValueChange, this, refresh);

    // FUsedBy and FShown are indexed by the position in ReferableSections, the slot that
    // ReferableSlot is asked for elsewhere.
    for (std::size_t slot = 0; slot < ReferableSections.size(); ++slot) {
        const std::uint32_t section = ReferableSections[slot];
        TRecordPage* page = window.RecordPage(static_cast<int>(section));
        auto* list = new TUsedByList;
        list->setObjectName(
            page->objectName().replace(QStringLiteral("Sheet"), QStringLiteral("UsedBy")));
        page->AddBelowFields(list);
        connect(list, &TUsedByList::GoToCode, this, [this](std::uint32_t rank) {
            EnsureCurrent();
            GoTo(CQuestReferences::CodeSection, rank);
        });
        FUsedBy[slot] = list;
    }
}

TQuestReferencesView::~TQuestReferencesView() = default;

TReferenceLabel* TQuestReferencesView::Target(int number) const {
    return number >= 1 && number <= 5 ? FTargets[static_cast<std::size_t>(number - 1)] : nullptr;
}

TUsedByList* TQuestReferencesView::UsedBy(std::uint32_t section) const {
    const int slot = ReferableSlot(section);
    return slot < 0 ? nullptr : FUsedBy[static_cast<std::size_t>(slot)];
}

// Without a quest the old results stay, but UpToDate then answers false, so they do not count as
// current.
void TQuestReferencesView::Rebuild() {
    if (!FWindow.QBNFile())
        return;
    FReferences.Rebuild(*FWindow.QBNFile());
    FBuilt = true;
    ++FRebuilds;
}

// Compares addresses only and reads nothing through the stored pointers, so it may run when
// records are already gone. A record edited in place keeps its address and passes as current.
bool TQuestReferencesView::UpToDate() const {
    const CQBNFile* quest = FWindow.QBNFile();
    if (!quest || !FBuilt)
        return false;
    for (std::uint32_t section : ReferableSections) {
        std::uint32_t rank = 0;
        for (const CQBNBaseRecord* record : *quest->Section(section))
            if (FReferences.Record(section, ++rank) != record)
                return false;
        // Catches records removed from the end: with 3 records left and 4 resolved, the loop finds
        // no difference, but rank 4 still has a record.
        if (FReferences.Record(section, rank + 1))
            return false;
    }
    std::uint32_t rank = 0;
    for (const CQBNBaseRecord* record : *quest->Section(CQuestReferences::CodeSection))
        if (FReferences.CodeRecord(++rank) != record)
            return false;
    return rank == FReferences.CodeCount();
}

void TQuestReferencesView::EnsureCurrent() {
    if (!UpToDate())
        Rebuild();
}

// The window must already return this quest from QBNFile, because RefreshAll resolves that one.
// The depth starts again at 0, since the ends of the former quest's operations will not be heard
// any more.
void TQuestReferencesView::Attach(CQBNFile* quest) {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
    FQuest = quest;
    FBuilt = false;
    FPending = false;
    FEventDepth = 0;
    if (!quest)
        return;
    quest->Changes().Subscribe(this);
    RefreshAll();
}

void TQuestReferencesView::RefreshAll() {
    Rebuild();
    RefreshRows();
    RefreshAllUsedBy();
}

void TQuestReferencesView::OperationStarted(const TQuestOperation&) {
    ++FEventDepth;
}

void TQuestReferencesView::RecordsChanged(const TRecordsChange&) {
    if (FEventDepth > 0)
        FPending = true;
    else
        RefreshAll();
}

// The depth is tested first because the view may have been attached in the middle of an operation
// and hear an end without its start.
void TQuestReferencesView::OperationDone(const TQuestOperation&) {
    if (FEventDepth > 0)
        --FEventDepth;
    // A change that was announced is resolved in any case: it may have altered a record in place,
    // which UpToDate cannot see.
    if (FPending)
        Rebuild();
    else
        EnsureCurrent();
    FPending = false;
    RefreshRows();
    RefreshAllUsedBy();
}

// number must be 1 to 5; it is not checked here. complete turns true only when the index edit
// holds a readable number, which tells a half-typed index from one that resolves to nothing.
CQuestReferences::TTarget TQuestReferencesView::RowTarget(int number, bool& complete) const {
    TMsgSubRecord* row = FRows[static_cast<std::size_t>(number - 1)];
    complete = false;
    std::uint32_t index = 0;
    try {
        index = row->IndexEdit->GetLongValue();
    } catch (const std::exception&) {
        return {}; // still being typed
    }
    complete = true;
    // Resolve takes the section in the high byte of a word, so type 4 becomes 0x400. Type 1 stands
    // for a constant and has its own word.
    const std::uint32_t word = row->SectType == 1 ? ConstantSectNumber : row->SectType << 8;
    return FReferences.Resolve(word, index);
}

void TQuestReferencesView::RefreshRow(int number) {
    TReferenceLabel* label = FTargets[static_cast<std::size_t>(number - 1)];
    bool complete = false;
    const CQuestReferences::TTarget target = RowTarget(number, complete);
    using TKind = CQuestReferences::TKind;
    using TLook = TReferenceLabel::TLook;
    // Before the page shows its first record the rows hold no sub-record.
    const CQBNFile* quest = FWindow.QBNFile();
    const bool shown = quest && quest->Section(CQuestReferences::CodeSection)->Shown;
    // Nothing to point at gives an empty label: no record shown yet, an index still being typed, a
    // constant or an unused slot.
    if (!shown || !complete || target.Kind == TKind::Constant || target.Kind == TKind::Unused) {
        label->Show(QString(), TLook::Note, false);
        return;
    }
    if (target.Kind == TKind::Found && target.Record) {
        QString text = ToQString(target.Record->ListText());
        const std::optional<std::uint32_t> hash = CQuestReferences::HashOf(*target.Record);
        if (hash && FHashList)
            text += QStringLiteral(": ") + ToQString(FHashList->Lookup(*hash));
        label->Show(text, TLook::Target, true);
        return;
    }
    const bool problem = target.Kind == TKind::Missing || target.Kind == TKind::Ambiguous ||
                         target.Kind == TKind::BadKind;
    // The last argument is the test GoToTarget makes, so a target that is not plainly found can
    // still be gone to if it has a place.
    label->Show(ToQString(CQuestReferences::TargetNote(target)),
                problem ? TLook::Problem : TLook::Note, target.Place.Rank != 0);
}

void TQuestReferencesView::RefreshRows() {
    for (int number = 1; number <= 5; ++number)
        RefreshRow(number);
}

// section must be one of ReferableSections: the slot is used without a check for -1. The results
// must be current as well, since the code records are read through them.
void TQuestReferencesView::RefreshUsedBy(std::uint32_t section) {
    const std::size_t slot = static_cast<std::size_t>(ReferableSlot(section));
    std::uint32_t rank = 0;
    if (const CQBNFile* quest = FWindow.QBNFile()) {
        // Current counts from 0 and ranks from 1. With 5 records, Current 4 gives rank 5, while 5
        // is past the last record and leaves rank 0, an empty list.
        const CQBNBaseSection* records = quest->Section(section);
        // A page not entered yet shows no record; "<new>" is none either.
        if (records->Shown && records->Current >= 0 &&
            static_cast<std::uint32_t>(records->Current) < records->Count())
            rank = static_cast<std::uint32_t>(records->Current) + 1;
    }
    TShown& shown = FShown[slot];
    if (shown.Rebuild == FRebuilds && shown.Rank == rank)
        return;
    shown = {FRebuilds, rank};
    std::vector<TUsedByList::TLine> lines;
    if (rank != 0)
        for (const CQuestReferences::TReferrer& from : FReferences.References(section, rank)) {
            // Sub-record 1 is bit 0, so sub-record 3 gives 4. If code record 7 refers here from
            // sub-records 1 and 3, it gets one line with Subs 5. Only neighbours are joined, so
            // this counts on the referrers of one code record standing together.
            const auto bit = static_cast<std::uint8_t>(1u << (from.Sub - 1));
            if (!lines.empty() && lines.back().CodeRank == from.CodeRank) {
                lines.back().Subs |= bit;
                continue;
            }
            const CQBNMsgRecord* code = FReferences.CodeRecord(from.CodeRank);
            lines.push_back({from.CodeRank, ToQString(code->ListText()), bit,
                             FNotes ? ToQString(FNotes->Note(*code)) : QString()});
        }
    // Most records are used by nothing: an empty list stays as it is.
    if (!lines.empty() || FUsedBy[slot]->LineCount() != 0)
        FUsedBy[slot]->SetLines(std::move(lines));
}

void TQuestReferencesView::RefreshAllUsedBy() {
    for (std::uint32_t section : ReferableSections)
        RefreshUsedBy(section);
}

bool TQuestReferencesView::GoToTarget(int number) {
    if (number < 1 || number > 5)
        return false;
    // The quest may have changed since the label was drawn, so the target is resolved again from
    // the row and not taken from the label.
    EnsureCurrent();
    bool complete = false;
    const CQuestReferences::TTarget target = RowTarget(number, complete);
    if (!complete || target.Place.Rank == 0)
        return false;
    GoTo(target.Place.Section, target.Place.Rank);
    return true;
}

// Does nothing for a rank of 0 or past the section's last record. The rank is checked before the
// page is switched, so a bad one leaves the window as it was.
void TQuestReferencesView::GoTo(std::uint32_t section, std::uint32_t rank) {
    TRecordPage* page = FWindow.RecordPage(static_cast<int>(section));
    CQBNFile* quest = FWindow.QBNFile();
    if (!page || !quest || rank == 0 || rank > quest->Section(section)->Count())
        return;
    // Moving the focus makes the page events a user's move would: the page
    // left, then the page entered, which fills its list the first time.
    FWindow.Pages()->setCurrentWidget(page);
    page->List()->setFocus(Qt::OtherFocusReason);
    if (!quest->Section(section)->Shown)
        FWindow.EnterSheet(page); // the window is not active: no focus moved
    // ListsClick gets the list and not the rank, so the line has to be selected before it is
    // called.
    page->List()->SelectLine(static_cast<int>(rank - 1));
    page->List()->scrollTo(page->List()->currentIndex());
    FWindow.ListsClick(page->List());
}

// These two events tell of a row hidden or shown within its parent, not of the whole page going
// off screen. The event is only observed and goes on to the row.
bool TQuestReferencesView::eventFilter(QObject* watched, QEvent* event) {
    // A row hidden or shown by the sub-record count takes its target along.
    if (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent)
        for (std::size_t at = 0; at < FRows.size(); ++at)
            if (watched == FRows[at])
                FTargets[at]->setVisible(event->type() == QEvent::ShowToParent);
    return QObject::eventFilter(watched, event);
}
