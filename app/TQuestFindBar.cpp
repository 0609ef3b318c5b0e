/*
 * Finds text in all records of a quest and walks through the matches. Search turns the box's text
 * into a query, gives the hits to a table model and resets the place in them, which FAt holds as a
 * 0-based row or -1 for none. The view, the box and the menu actions all end in GoToResult, which
 * selects the record and focuses its field. Changes to the quest only set FStale; the search runs
 * again at the end of the operation when the bar is visible, otherwise before the hits are next
 * used by Open, Step or GoToResult.
 */
#include "TQuestFindBar.h"

#include "CQBNFile.h"
#include "FChildForm.h"
#include "QtText.h"
#include "QuestSections.h"
#include "TLineNoteDelegate.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TQuestLinesView.h"
#include "TQuestReferencesView.h"
#include "TRecordPage.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstring>

// The results, their texts made for the rows drawn only.
class TFindResultsModel : public QAbstractTableModel {
  public:
    TFindResultsModel(TQuestFindBar& bar, const TQuestLinesView& lines)
        : QAbstractTableModel(&bar), FBar(bar), FLines(lines) {}

    // The table is flat: only the invalid root index has rows, so a valid parent reports none.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(Hits.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 3;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const captions[] = {"Page", "Record", "Field"};
        return section >= 0 && section < 3 ? QString::fromLatin1(captions[section]) : QString();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || !Quest)
            return {};
        const TSearchHit& hit = Hits[static_cast<std::size_t>(index.row())];
        const CQBNBaseSection* section = Quest->Section(hit.Section);
        // Ranks count from 1. Hits can outlast the records they name until the next search, so a
        // hit of rank 5 in a section cut down to 4 records gives empty cells instead of reading
        // past the end.
        if (hit.Rank == 0 || hit.Rank > section->Count())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0:
                return QString::fromLatin1(SectionKind(hit.Section)->PageCaption);
            case 1:
                return ToQString(section->Get(hit.Rank)->ListText());
            default:
                return Field(hit);
            }
        // TLineNoteDelegate gets the note through this role, and only the Record column has one.
        case LineNoteRole:
            if (index.column() == 1)
                return ToQString(FLines.Note(hit.Section, hit.Rank));
            return {};
        default:
            return {};
        }
    }
    // The reset tells the view that its indexes are void, which also drops its current row.
    // Refresh therefore has to set the current index again afterwards.
    void Set(std::vector<TSearchHit>&& hits) {
        beginResetModel();
        Hits = std::move(hits);
        endResetModel();
    }
    QString Field(const TSearchHit& hit) const;

    std::vector<TSearchHit> Hits;
    // Set by Attach together with the bar's own FQuest; the two must name the same quest, because
    // the ranks in Hits are looked up here. Null gives empty cells.
    const CQBNFile* Quest = nullptr;

  private:
    TQuestFindBar& FBar;
    const TQuestLinesView& FLines;
};

QString TFindResultsModel::Field(const TSearchHit& hit) const {
    return FBar.FieldCaption(hit);
}

TQuestFindBar::TQuestFindBar(TChildForm& window, const TQuestLinesView& lines)
    : QWidget(&window), FWindow(window), FLines(lines) {
    setObjectName(QStringLiteral("FindBar"));
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    FBox = new QLineEdit(this);
    FBox->setObjectName(QStringLiteral("FindBox"));
    FBox->setPlaceholderText(QStringLiteral("Name, hash, Index, type or value"));
    FBox->setClearButtonEnabled(true);
    label->setBuddy(FBox);
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("FindCount"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("FindClose"));
    close->setText(QStringLiteral("x"));
    close->setToolTip(QStringLiteral("Close (Escape)"));
    close->setAutoRaise(true);
    FModel = new TFindResultsModel(*this, lines);
    FResults = new QTreeView(this);
    FResults->setObjectName(QStringLiteral("FindResults"));
    FResults->setModel(FModel);
    FResults->setRootIsDecorated(false);
    FResults->setUniformRowHeights(true);
    FResults->setItemsExpandable(false);
    FResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    FResults->setSelectionMode(QAbstractItemView::SingleSelection);
    FResults->setItemDelegate(new TLineNoteDelegate(FResults));
    FResults->header()->setStretchLastSection(false);
    FResults->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FResults->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    FResults->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    FResults->setMinimumHeight(90);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FBox, 1);
    row->addWidget(FCount);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(row);
    layout->addWidget(FResults, 1);
    hide();

    connect(FBox, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(close, &QToolButton::clicked, this, [this] { Close(); });
    connect(FResults, &QTreeView::activated, this,
            [this](const QModelIndex& index) { GoToResult(index.row()); });
    // Both widgets need the filter: Escape closes the bar from either, while Enter is taken over
    // in the box alone.
    FBox->installEventFilter(this);
    FResults->installEventFilter(this);

    FFind = new QAction(QStringLiteral("&Find..."), this);
    FFind->setObjectName(QStringLiteral("MenuItemFind"));
    FFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(FFind, &QAction::triggered, this, [this] { Open(); });
    FNext = new QAction(QStringLiteral("Find &Next"), this);
    FNext->setObjectName(QStringLiteral("MenuItemFindNext"));
    FNext->setShortcut(QKeySequence(Qt::Key_F3));
    connect(FNext, &QAction::triggered, this, [this] { Next(); });
    FPrevious = new QAction(QStringLiteral("Find Pre&vious"), this);
    FPrevious->setObjectName(QStringLiteral("MenuItemFindPrevious"));
    FPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(FPrevious, &QAction::triggered, this, [this] { Previous(); });
}

// The quest keeps a pointer to its listeners, so an attached quest must still exist here, and the
// bar must leave its list before it goes.
TQuestFindBar::~TQuestFindBar() {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
}

void TQuestFindBar::AddMenuItems(QMenu* menu) {
    menu->addSeparator()->setObjectName(QStringLiteral("FindSeparator"));
    menu->addAction(FFind);
    menu->addAction(FNext);
    menu->addAction(FPrevious);
}

const std::vector<TSearchHit>& TQuestFindBar::Hits() const {
    return FModel->Hits;
}

// Leaves the old quest before the pointer to it is overwritten. The search at the end also runs
// for null, where it empties the results, so no hit of the former quest stays behind.
void TQuestFindBar::Attach(CQBNFile* quest) {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
    FQuest = quest;
    FModel->Quest = quest;
    if (quest)
        quest->Changes().Subscribe(this);
    Search();
}

void TQuestFindBar::RecordsChanged(const TRecordsChange&) {
    // Only changes of records change the results; selecting a line does not.
    // They are found again when next asked for, or at once when on show.
    FStale = true;
}

// An operation may announce many record changes; searching here makes that one search for all of
// them. A hidden bar stays stale and pays nothing until it is used.
void TQuestFindBar::OperationDone(const TQuestOperation&) {
    if (FStale && isVisible())
        Refresh();
}

void TQuestFindBar::Refresh() {
    // The walk goes on from where it was.
    const int at = FAt;
    // Search sets FAt to -1, which is why the place was saved first.
    Search();
    // Keeps the row number, not the record: row 7 stays 7 while there are enough results, becomes
    // 4 when only 5 are left, and -1 when there are none. A walk not yet begun stays at -1.
    FAt = at < FModel->rowCount() ? at : FModel->rowCount() - 1;
    if (FAt >= 0)
        FResults->setCurrentIndex(FModel->index(FAt, 0));
    // Search has already written the count, but without a place; this puts "3 of 7" back.
    ShowCount();
}

void TQuestFindBar::Open() {
    QWidget* focus = QApplication::focusWidget();
    // Only a widget of this window outside the bar is remembered. Pressing Ctrl+F again with the
    // cursor in the box thus keeps the earlier place to return to.
    if (focus && !isAncestorOf(focus) && FWindow.isAncestorOf(focus))
        FReturnTo = focus;
    show();
    if (FStale)
        Refresh();
    FBox->setFocus(Qt::ShortcutFocusReason);
    FBox->selectAll();
}

void TQuestFindBar::Close() {
    hide();
    // The QPointer turns null when the remembered widget is destroyed, and the focus is then left
    // alone.
    if (FReturnTo)
        FReturnTo->setFocus(Qt::OtherFocusReason);
}

void TQuestFindBar::Search() {
    FStale = false;
    FAt = -1;
    std::vector<TSearchHit> hits;
    if (FQuest) {
        // Text that ToBytes cannot convert gives no value and so no hits, which the count shows as
        // "No results".
        const std::optional<std::string> bytes = ToBytes(FBox->text());
        if (bytes)
            hits = FLines.Search().Find(*FQuest, TSearchQuery(*bytes));
    }
    FModel->Set(std::move(hits));
    ShowCount();
}

// Must follow each change of the hits or of FAt. FAt counts from 0 and the text from 1, so FAt 2
// among 7 hits reads "3 of 7". A blank box shows nothing rather than "No results".
void TQuestFindBar::ShowCount() {
    const int count = FModel->rowCount();
    if (FBox->text().trimmed().isEmpty())
        FCount->clear();
    else if (count == 0)
        FCount->setText(QStringLiteral("No results"));
    else if (FAt >= 0)
        FCount->setText(QStringLiteral("%1 of %2").arg(FAt + 1).arg(count));
    else
        FCount->setText(count == 1 ? QStringLiteral("1 result")
                                   : QStringLiteral("%1 results").arg(count));
}

// Takes the caption from the page itself: it finds the control of the hit and then the label whose
// buddy it is. Hits in a sub-record get a numbered caption instead, and a field without control or
// label falls back to its internal name.
QString TQuestFindBar::FieldCaption(const TSearchHit& hit) const {
    QString caption;
    if (hit.Sub > 0) {
        const char* part = std::strcmp(hit.Field, "SectIndex") == 0    ? "index"
                           : std::strcmp(hit.Field, "SectNumber") == 0 ? "section number"
                                                                       : "extra";
        caption = QStringLiteral("Sub-record %1 %2").arg(hit.Sub).arg(QString::fromLatin1(part));
    } else if (QWidget* control = FieldControl(hit)) {
        const TRecordPage* page = FWindow.RecordPage(static_cast<int>(hit.Section));
        // In a compound control the label's buddy may be an inner widget, so a buddy inside the
        // control counts as well. The ampersand that marks the shortcut letter is removed from the
        // text.
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->buddy() &&
                (label->buddy() == control || control->isAncestorOf(label->buddy()))) {
                caption = label->text().remove(QLatin1Char('&'));
                break;
            }
    }
    if (caption.isEmpty())
        caption = QString::fromLatin1(hit.Field);
    if (hit.What == TSearchHit::TWhat::HashName)
        caption += QStringLiteral(" (name)");
    else if (hit.What == TSearchHit::TWhat::TypeName)
        caption += QStringLiteral(" (name)");
    return caption;
}

QString TQuestFindBar::ResultText(int row, int column) const {
    if (row < 0 || row >= FModel->rowCount())
        return {};
    if (column == 2)
        return FieldCaption(FModel->Hits[static_cast<std::size_t>(row)]);
    return FModel->data(FModel->index(row, column), Qt::DisplayRole).toString();
}

// Finds controls by object name, so renaming one on a page silently breaks both the focus and the
// caption here. The usual name is the section's prefix, the field and "Edit"; in section 9 the
// table decides, so "MsgID" gives "CodeMsgIDEdit". Null means that no control shows the field.
QWidget* TQuestFindBar::FieldControl(const TSearchHit& hit) const {
    TRecordPage* page = FWindow.RecordPage(static_cast<int>(hit.Section));
    if (!page)
        return nullptr;
    const QString prefix = QString::fromLatin1(SectionKind(hit.Section)->ControlPrefix);
    if (hit.Sub > 0) {
        auto* row =
            page->findChild<TMsgSubRecord*>(prefix + QStringLiteral("SubRec%1").arg(hit.Sub));
        // Whichever part of the sub-record matched, its index box stands for it.
        return row ? static_cast<QWidget*>(row->IndexEdit) : nullptr;
    }
    const QString field = QString::fromLatin1(hit.Field);
    // The Codes page names its controls its own way.
    static const char* const codeNames[][2] = {{"RecordType", "CodeRecordType"},
                                               {"SubCount", "CodeSubCount"},
                                               {"MsgID", "CodeMsgIDEdit"},
                                               {"Unknown4", "CodeUnknown4"}};
    if (hit.Section == 9) {
        for (const auto& name : codeNames)
            if (field == QLatin1String(name[0]))
                return page->findChild<QWidget*>(QString::fromLatin1(name[1]));
        return nullptr;
    }
    return page->findChild<QWidget*>(prefix + field + QStringLiteral("Edit"));
}

bool TQuestFindBar::GoToResult(int row) {
    // Comes before the range check, since the new search may leave fewer rows than the caller saw.
    if (FStale)
        Refresh();
    if (row < 0 || row >= FModel->rowCount())
        return false;
    // A copy, because a search started while the record is being shown would replace the vector
    // that a reference points into.
    const TSearchHit hit = FModel->Hits[static_cast<std::size_t>(row)];
    FAt = row;
    FResults->setCurrentIndex(FModel->index(row, 0));
    ShowCount();
    FWindow.References()->GoTo(hit.Section, hit.Rank);
    if (QWidget* control = FieldControl(hit)) {
        // A value list shows its field through its edit part, when it has one.
        control->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void TQuestFindBar::Next() {
    Step(+1);
}

void TQuestFindBar::Previous() {
    Step(-1);
}

// Wraps at both ends. With 5 results, a step on from row 4 gives 0 and a step back from row 0
// gives 4. Before any place is set, on starts at row 0 and back at row 4.
void TQuestFindBar::Step(int direction) {
    if (FStale)
        Refresh();
    const int count = FModel->rowCount();
    if (count == 0) {
        if (!isVisible())
            Open();
        return;
    }
    if (direction > 0)
        GoToResult(FAt < 0 ? 0 : (FAt + 1) % count);
    else
        GoToResult(FAt <= 0 ? count - 1 : FAt - 1);
}

bool TQuestFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The bar keeps Enter and Escape for itself; in the results Enter is the
    // view's own activation.
    if (key != Qt::Key_Escape && !(enter && watched == FBox))
        return QWidget::eventFilter(watched, event);
    // Accepting the ShortcutOverride claims the key from any shortcut, so Qt sends it on as an
    // ordinary KeyPress. That second event does the work, and returning true there keeps it from
    // the widget.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    if (key == Qt::Key_Escape)
        Close();
    else
        GoToResult(0);
    return true;
}
