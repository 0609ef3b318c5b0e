#pragma once

#include "CQuestReferences.h"
#include "QuestChanges.h"

#include "IQuestView.h"

#include <QObject>

#include <array>
#include <cstdint>

class CQBNFile;
class CRecordNotes;
class QObject;
class TChildForm;
class THashList;
class TMsgSubRecord;
class TReferenceLabel;
class TUsedByList;

// The quest window's view of the web of references: under each sub-record
// row of the Codes page what it points to, with "Go to" (button, Ctrl+G in the
// row); under the fields of each page whose records a sub-record can name
// (Items, NPCs, Locations, Length, Mobs, Flags) the "Used by" list of the
// Code records that refer to the record shown.
//
// The references are resolved once per change of the quest, never while
// painting: the view hears the quest's announcements, and at the end of an
// operation (a page event, an undo step) that changed records it resolves
// afresh, then brings the rows and the lists up to date; a change announced
// outside an operation is taken at once. A row's target follows its index
// edit as the user types, resolved against the quest as last resolved.
//
// The results point at the quest's records. As a safety net every entry
// point first checks that the records resolved are still the quest's, in the
// same order (a walk of the sections, far cheaper than resolving), and
// resolves again when not, so no refresh reads a record that is gone, even
// after a change nobody announced.
class TQuestReferencesView : public QObject, public IQuestListener, public IQuestView {
    Q_OBJECT
  public:
    // Puts its widgets on the window's pages. hashList names the targets'
    // hashes (not owned, may be null).
    TQuestReferencesView(TChildForm& window, THashList* hashList);
    ~TQuestReferencesView() override;

    // Follows quest from now on (none for null), resolved at once; the quest
    // must outlive it or be replaced first.
    void Attach(CQBNFile* quest) override;

    // IQuestListener.
    void OperationStarted(const TQuestOperation& operation) override;
    void RecordsChanged(const TRecordsChange& change) override;
    void OperationDone(const TQuestOperation& operation) override;

    // Shows the page of section with its record of rank (1-based) selected,
    // as leaving the page shown and clicking the line would.
    void GoTo(std::uint32_t section, std::uint32_t rank);
    // "Go to" of sub-record row number (1 to 5); false when it has no target.
    bool GoToTarget(int number);

    const CQuestReferences& References() const { return FReferences; }
    // The label under row number (1 to 5), the list of a section's page (null
    // for the Codes page and numbers without a page).
    TReferenceLabel* Target(int number) const;
    TUsedByList* UsedBy(std::uint32_t section) const;
    // What names the "Used by" lines' Code records (not owned; none for no
    // names).
    void SetNotes(const CRecordNotes* notes) { FNotes = notes; }
    // How many times the references were resolved, for tests of "once per
    // change".
    int Rebuilds() const { return FRebuilds; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Rebuild();
    void RefreshAll();
    bool UpToDate() const;
    void EnsureCurrent();
    void RefreshRow(int number);
    void RefreshRows();
    void RefreshUsedBy(std::uint32_t section);
    void RefreshAllUsedBy();
    CQuestReferences::TTarget RowTarget(int number, bool& complete) const;

    TChildForm& FWindow;
    CQBNFile* FQuest = nullptr;
    THashList* FHashList;
    const CRecordNotes* FNotes = nullptr;
    CQuestReferences FReferences;
    int FRebuilds = 0;
    bool FBuilt = false;
    bool FPending = false;
    // An operation under way: the rows' own refreshes wait for its end.
    int FEventDepth = 0;
    std::array<TMsgSubRecord*, 5> FRows{};
    std::array<TReferenceLabel*, 5> FTargets{};
    // By slot of ReferableSections.
    std::array<TUsedByList*, ReferableSections.size()> FUsedBy{};
    // What each list shows: the resolution it came from and the rank, so an
    // event that changed neither refills nothing.
    struct TShown {
        int Rebuild = -1;
        std::uint32_t Rank = 0;
    };
    std::array<TShown, ReferableSections.size()> FShown{};
};
