#pragma once

#include "IQuestView.h"
#include "LintCommand.h"
#include "QuestChanges.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class TChildForm;
class TCodeList;
class THashList;
class TProblemsModel;

// "Problems" under a quest window's pages: what lint finds in the quest as
// it is in memory, one line per finding, refreshed at the end of every
// operation the quest announces. Activating a line (double click, Enter)
// shows its record. The list line of a record with an error is marked, the
// errors as its tooltip.
class TQuestProblemsView : public QWidget, public IQuestListener, public IQuestView {
    Q_OBJECT
  public:
    // hashes and codes are what lint checks against (not owned, may be null:
    // then there is nothing to check and the panel stays empty).
    TQuestProblemsView(TChildForm& window, const THashList* hashes, const TCodeList* codes);
    ~TQuestProblemsView() override;

    void Attach(CQBNFile* quest) override;
    void OperationDone(const TQuestOperation& operation) override;
    void RecordsChanged(const TRecordsChange& change) override;

    // Lints the quest afresh and shows what it found.
    void Refresh();
    // Shows the record of finding row; false when there is none.
    bool GoToProblem(int row);

    const std::vector<TLintFinding>& Findings() const;
    QString LineText(int row) const;
    QListView* List() const { return FList; }
    QLabel* Title() const { return FTitle; }

  private:
    // The lint data, made again when the hash database has changed; shared
    // by the windows on the same reference data, since a database of a
    // million names takes a fifth of a second to prepare.
    std::shared_ptr<const TLintData> Data();

    TChildForm& FWindow;
    CQBNFile* FQuest = nullptr;
    const THashList* FHashes;
    const TCodeList* FCodes;
    std::shared_ptr<const TLintData> FData;
    bool FStale = false; // a record changed during the operation under way
    QLabel* FTitle;
    QListView* FList;
    TProblemsModel* FModel;
};
