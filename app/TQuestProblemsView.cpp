/*
 * Runs lint over the attached quest and spreads the result over the title, the list model and the
 * error marks on the pages' record lists. A record change inside an operation only sets FStale,
 * and OperationDone then does the work once; outside an operation the change leads straight to
 * Refresh. Refresh takes its reference data from Data, which keeps one copy for the panels that
 * use the same lists. Going to a finding is left to the window's references view.
 */
#include "TQuestProblemsView.h"

#include "CQBNFile.h"
#include "FChildForm.h"
#include "QtText.h"
#include "QuestSections.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TLineNoteDelegate.h"
#include "TListBox.h"
#include "TQuestReferencesView.h"
#include "TRecordPage.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QStyle>
#include <QVBoxLayout>

#include <unordered_map>

// The findings, their lines made for the rows drawn only.
class TProblemsModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    // The list is flat, so a valid parent, which would be a row, has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(Findings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // LineText relies on this guard: a row out of range gives an invalid index, an empty
        // QVariant and so an empty string.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const TLintFinding& finding = Findings[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return ToQString(LintPlace(finding) + (finding.Error ? "error: " : "note: ") +
                             finding.Message);
        case Qt::DecorationRole:
            return QApplication::style()->standardIcon(
                finding.Error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation);
        default:
            return {};
        }
    }
    // The swap must stay between the two reset calls, which make the view drop its indexes and
    // read the row count again.
    void Set(std::vector<TLintFinding>&& findings) {
        beginResetModel();
        Findings = std::move(findings);
        endResetModel();
    }

    std::vector<TLintFinding> Findings;
};

TQuestProblemsView::TQuestProblemsView(TChildForm& window, const THashList* hashes,
                                       const TCodeList* codes)
    : QWidget(&window), FWindow(window), FHashes(hashes), FCodes(codes) {
    setObjectName(QStringLiteral("ProblemsPanel"));
    FTitle = new QLabel(QStringLiteral("Problems"), this);
    FTitle->setObjectName(QStringLiteral("ProblemsTitle"));
    FModel = new TProblemsModel(this);
    FList = new QListView(this);
    FList->setObjectName(QStringLiteral("ProblemsList"));
    FList->setModel(FModel);
    FList->setUniformItemSizes(true);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setIconSize(QSize(14, 14));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(FTitle);
    layout->addWidget(FList, 1);
    connect(FList, &QListView::activated, this,
            [this](const QModelIndex& index) { GoToProblem(index.row()); });
}

// The quest must still exist here, unless Attach has been given null or another quest before.
TQuestProblemsView::~TQuestProblemsView() {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
}

const std::vector<TLintFinding>& TQuestProblemsView::Findings() const {
    return FModel->Findings;
}

QString TQuestProblemsView::LineText(int row) const {
    return FModel->data(FModel->index(row), Qt::DisplayRole).toString();
}

// The old quest is left before the new one is heard, so the panel listens to one quest at a time.
// With null, Refresh finds nothing and empties the title, list and marks.
void TQuestProblemsView::Attach(CQBNFile* quest) {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
    FQuest = quest;
    if (quest)
        quest->Changes().Subscribe(this);
    Refresh();
}

void TQuestProblemsView::OperationDone(const TQuestOperation&) {
    // Most operations (a record shown, a page left) change no record: lint
    // again only when one changed or the names behind the notes did.
    const std::shared_ptr<const TLintData> before = FData;
    // Data overwrites FData, so the pointer to compare with has to be taken before this call. When
    // FStale is set Data is not called here, as Refresh calls it anyway.
    if (FStale || (FQuest && Data() != before))
        Refresh();
}

void TQuestProblemsView::RecordsChanged(const TRecordsChange&) {
    if (FQuest && FQuest->Changes().InOperation())
        FStale = true;
    else if (FQuest)
        Refresh();
}

std::shared_ptr<const TLintData> TQuestProblemsView::Data() {
    if (!FHashes || !FCodes)
        return nullptr;
    // The data last made, and what from. A name added to the database ends
    // a note; the count tells it.
    struct TMade {
        const THashList* Hashes = nullptr;
        const TCodeList* Codes = nullptr;
        std::uint32_t Count = 0;
        std::weak_ptr<const TLintData> Data;
    };
    // One entry for the whole program, holding its data weakly: the data lives as long as some
    // panel keeps it in FData. Panels that alternate between different lists replace each other's
    // entry and prepare the data anew.
    static TMade made;
    std::shared_ptr<const TLintData> data = made.Data.lock();
    if (!data || made.Hashes != FHashes || made.Codes != FCodes || made.Count != FHashes->Count()) {
        data = std::make_shared<const TLintData>(*FHashes, *FCodes);
        made = {FHashes, FCodes, FHashes->Count(), data};
    }
    FData = data;
    return data;
}

void TQuestProblemsView::Refresh() {
    FStale = false;
    std::vector<TLintFinding> findings;
    const std::shared_ptr<const TLintData> data = FQuest ? Data() : nullptr;
    if (data)
        findings = LintQuest(*FQuest, *data);
    std::size_t errors = 0;
    // The errors of each record, for its list line.
    std::unordered_map<std::uint32_t, std::unordered_map<int, QString>> marks;
    for (const TLintFinding& finding : findings) {
        if (!finding.Error)
            continue;
        ++errors;
        // Ranks count from 1 and list lines from 0, so an error at rank 3 goes to key 2. Several
        // errors of one record share a tooltip, one message per line.
        QString& tip = marks[finding.Section][static_cast<int>(finding.Rank) - 1];
        if (!tip.isEmpty())
            tip += QLatin1Char('\n');
        tip += ToQString(finding.Message);
    }
    const std::size_t notes = findings.size() - errors;
    FTitle->setText(
        findings.empty()
            ? QStringLiteral("Problems: none")
            : QStringLiteral("Problems: %1 error(s), %2 note(s)").arg(errors).arg(notes));
    // This empties findings, so the counts and marks above have to be made first.
    FModel->Set(std::move(findings));
    // Pages without an error are visited too: marks[section] then creates an empty map, which
    // takes the place of the marks from the lint before.
    for (const std::uint32_t section : PageSections)
        FWindow.RecordPage(static_cast<int>(section))
            ->List()
            ->SetProblems(std::move(marks[section]));
}

bool TQuestProblemsView::GoToProblem(int row) {
    if (row < 0 || row >= FModel->rowCount())
        return false;
    // Copied, since going to the record sets off page events, and a Refresh at their end would
    // replace the vector under a reference.
    const TLintFinding finding = FModel->Findings[static_cast<std::size_t>(row)];
    if (finding.Section == 0 || !FWindow.RecordPage(static_cast<int>(finding.Section)))
        return false;
    FWindow.References()->GoTo(finding.Section, finding.Rank);
    return true;
}
