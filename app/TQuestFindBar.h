#pragma once

#include "CQuestSearch.h"
#include "IQuestView.h"
#include "QuestChanges.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeView;
class TChildForm;
class TFindResultsModel;
class TQuestLinesView;

// "Find" in a quest window: a bar under the pages with a box and the list of
// what matches in every section (CQuestSearch), one line per record and
// field: the page, the record's list line, the field. Enter or a double
// click on a result shows the record (its page, its line selected, the field
// that matched focused); Enter in the box goes to the first result, F3 and
// Shift+F3 to the next and previous one; Escape closes the bar and gives the
// focus back to where it was. The results follow the quest's changes.
class TQuestFindBar : public QWidget, public IQuestListener, public IQuestView {
    Q_OBJECT
  public:
    TQuestFindBar(TChildForm& window, const TQuestLinesView& lines);
    ~TQuestFindBar() override;

    // "&Find..." (Ctrl+F), "Find &Next" (F3) and "Find Pre&vious"
    // (Shift+F3), appended to menu.
    void AddMenuItems(QMenu* menu);

    void Attach(CQBNFile* quest) override;
    void OperationDone(const TQuestOperation& operation) override;
    void RecordsChanged(const TRecordsChange& change) override;

    // Opens the bar with the focus in its box, its text selected.
    void Open();
    void Close();
    // Searches for what the box holds.
    void Search();
    // Shows result row (0-based) as Enter on it would; false when there is
    // none.
    bool GoToResult(int row);
    void Next();
    void Previous();

    QLineEdit* Box() const { return FBox; }
    QTreeView* Results() const { return FResults; }
    QLabel* Count() const { return FCount; }
    const std::vector<TSearchHit>& Hits() const;
    // The text of a result's column (0 page, 1 record, 2 field).
    QString ResultText(int row, int column) const;
    QAction* FindAction() const { return FFind; }
    // What the results call the field of hit, after its label on the page
    // ("Msg Variable Hash", "Sub-record 2 index"; "(name)" for a name that
    // matched).
    QString FieldCaption(const TSearchHit& hit) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The control of the record page that shows hit's field.
    QWidget* FieldControl(const TSearchHit& hit) const;
    void ShowCount();
    // Searches again, keeping the place in the results.
    void Refresh();
    // One result on (direction > 0) or back, wrapping; opens the bar when
    // there is none.
    void Step(int direction);

    TChildForm& FWindow;
    const TQuestLinesView& FLines;
    CQBNFile* FQuest = nullptr;
    QLineEdit* FBox;
    QLabel* FCount;
    QTreeView* FResults;
    TFindResultsModel* FModel;
    QAction* FFind;
    QAction* FNext;
    QAction* FPrevious;
    // Where the focus was when the bar took it.
    QPointer<QWidget> FReturnTo;
    int FAt = -1;
    bool FStale = false;
};
