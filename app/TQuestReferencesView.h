#pragma once

#include "CQuestReferences.h"

#include <QObject>

#include <array>
#include <cstdint>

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
// painting: the window calls QuestChanged when it gets a quest, and
// BeforePageEvent / AfterPageEvent around every page event; the second
// resolves afresh when the event could have changed a record (Insert, Delete,
// and OK, leaving a page or selecting a line with a changed record), then
// brings the rows and the lists up to date. A row's target follows its index
// edit as the user types, resolved against the quest as last resolved.
//
// The results point at the quest's records. Whatever changes records outside
// a page event (taking an undo step) calls QuestChanged afterwards; as a
// safety net every entry point first checks that the records resolved are
// still the quest's, in the same order (a walk of the sections, far cheaper
// than resolving), and resolves again when not, so no refresh reads a record
// that is gone.
class TQuestReferencesView : public QObject {
    Q_OBJECT
  public:
    // Puts its widgets on the window's pages. hashList names the targets'
    // hashes (not owned, may be null).
    TQuestReferencesView(TChildForm& window, THashList* hashList);
    ~TQuestReferencesView() override;

    void QuestChanged();
    void BeforePageEvent(const QObject* Sender, std::int8_t event);
    void AfterPageEvent();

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
    // How many times the references were resolved, for tests of "once per
    // change".
    int Rebuilds() const { return FRebuilds; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Rebuild();
    bool UpToDate() const;
    void EnsureCurrent();
    void RefreshRow(int number);
    void RefreshRows();
    void RefreshUsedBy(std::uint32_t section);
    void RefreshAllUsedBy();
    CQuestReferences::TTarget RowTarget(int number, bool& complete) const;

    TChildForm& FWindow;
    THashList* FHashList;
    CQuestReferences FReferences;
    int FRebuilds = 0;
    bool FBuilt = false;
    bool FPending = false;
    // Page events under way: the rows' own refreshes wait for their end.
    int FEventDepth = 0;
    std::array<TMsgSubRecord*, 5> FRows{};
    std::array<TReferenceLabel*, 5> FTargets{};
    // By slot of the referable sections 1, 4, 5, 7, 8, 10.
    std::array<TUsedByList*, 6> FUsedBy{};
    // What each list shows: the resolution it came from and the rank, so an
    // event that changed neither refills nothing.
    struct TShown {
        int Rebuild = -1;
        std::uint32_t Rank = 0;
    };
    std::array<TShown, 6> FShown{};
};
