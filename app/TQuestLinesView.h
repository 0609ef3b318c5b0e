#pragma once

#include "CQuestSearch.h"
#include "IQuestView.h"
#include "QuestChanges.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <vector>

class CQBNBaseRecord;
class QLineEdit;
class TChildForm;

// The record lists of a quest window as they tell records apart: each line
// shows greyed after its own text what the record is (CRecordNotes), and a
// filter box above each list narrows it to the records that match what is
// typed, as "Find" matches them. The filter shows the current record and
// "<new>" whatever they are, and keeps the lines' numbers the section's, so
// the page events act on lines the user sees.
//
// Follows the quest's announcements: at the end of an operation that changed
// a section's records its lines are named and filtered afresh.
class TQuestLinesView : public QObject, public IQuestListener, public IQuestView {
    Q_OBJECT
  public:
    // Puts a filter box above every record list of window. hashes and codes
    // name the records (not owned, may be null).
    TQuestLinesView(TChildForm& window, const THashList* hashes, const TCodeList* codes);
    ~TQuestLinesView() override;

    void Attach(CQBNFile* quest) override;

    void OperationDone(const TQuestOperation& operation) override;
    void RecordsChanging(const TRecordsChange& change) override;
    void RecordsChanged(const TRecordsChange& change) override;

    const CQuestSearch& Search() const { return FSearch; }
    // The filter box of a page's section (1, 4, 5, 7, 8, 9, 10), or null.
    QLineEdit* Filter(std::uint32_t section) const;
    // The note of the record at section's rank (1-based), as its line shows it.
    std::string Note(std::uint32_t section, std::uint32_t rank) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct TPage;
    TPage* PageOf(std::uint32_t section);
    // The records of the page's section as they are now.
    void Snapshot(TPage& page);
    void ApplyFilter(TPage& page);

    TChildForm& FWindow;
    CQBNFile* FQuest = nullptr;
    CQuestSearch FSearch;
    struct TPage {
        std::uint32_t Section = 0;
        QLineEdit* Filter = nullptr;
        TSearchQuery Query;
        // The section's records by rank - 1; emptied while they change.
        std::vector<const CQBNBaseRecord*> Records;
        // The names behind their hashes, looked up at the first filtering
        // of these records, so that a key typed into the filter only
        // compares.
        std::vector<const std::string*> Names;
        std::uint32_t NamesGeneration = 0;
        bool Changed = false;
        bool WasShown = false;
    };
    std::array<TPage, 7> FPages;
};
