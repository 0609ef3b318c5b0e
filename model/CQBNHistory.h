#pragma once

#include "QuestChanges.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQBNBaseSection;
class CQBNFile;

// The records of one section that an operation replaced, and those that took
// their place. Only the records that differ are kept (one for an Insert, a
// Delete or a commit), so a step stays small however large the quest.
struct TQBNStepPart {
    std::int8_t Section = 0;
    // 0-based rank of the first record replaced.
    std::uint32_t First = 0;
    // The records from First on as they were, and as the operation left them,
    // coded as in the file.
    std::vector<std::uint8_t> Before;
    std::vector<std::uint8_t> After;
    // The page's current line before the operation (shown when the step is
    // undone) and after it (shown when it is redone).
    std::int32_t LineBefore = 0;
    std::int32_t LineAfter = 0;
};

// One change of a quest that can be taken back: what one operation did to
// each section it changed (a page event changes one, a command may change
// several).
struct TQBNStep {
    // The section of the operation, whose page shows the step.
    std::int8_t Section = 0;
    // In the order the sections were first changed.
    std::vector<TQBNStepPart> Parts;
    // What the step did, for the menu: "Delete NPC 3", "OK on Item 1".
    std::string Caption;
};

// The undo history of one quest: the steps done on it, those undone after
// them, and the saved state, which the quest's Modified follows.
//
// The history hears the quest's announcements: a page event that changes the
// records of its section (Insert, Delete, a commit by OK, or by auto-save on
// leaving the page or selecting a line) becomes one step, whatever the
// window, and so does a command (TQuestOperation::TKind::Command), whatever
// sections it changes. How a window uses it:
// - "Undo"/"Redo" call Undo/Redo with the section of the page on show (0 for
//   the "Quest Name" page), then show the page of the returned section; the
//   section itself has already shown the step's line with its record.
// - After a successful save, the quest's Changes().MarkSaved() (or
//   MarkClean). Undoing or redoing back to the saved state clears Modified,
//   leaving it sets Modified.
// - The menu items take their state from CanUndo/CanRedo and their captions
//   from UndoCaption/RedoCaption, refreshed after every operation of the
//   quest; while the page on show holds edits, Undo stands for their commit
//   (StepCaption of seOK on the current line).
//
// Edits typed into a page but not committed are never dropped by Undo or
// Redo: they are committed first, as a step of their own ("OK on ..."), so
// Undo takes back exactly those edits (Redo brings them back; edits that
// change no value store nothing and are all that Undo takes), and Redo,
// since that commit is a new change, ends the branch of undone steps like
// any other change and has nothing left to redo. Edits left on another page
// with auto-save off were given up when that page was left (coming back
// shows the stored record, as it does without undo).
//
// A change that is not announced (the list's own Insert and Remove) breaks
// the history: Undo and Redo check that the records are as the step left them
// and otherwise clear the history and raise Exception rather than put wrong
// records in the quest.
class CQBNHistory : public IQuestListener, public ISavedPoint {
  public:
    // The history of quest, which must outlive it: it subscribes to the
    // quest's changes and keeps its saved state from now on.
    explicit CQBNHistory(CQBNFile& quest);
    ~CQBNHistory() override;
    CQBNHistory(const CQBNHistory&) = delete;
    CQBNHistory& operator=(const CQBNHistory&) = delete;

    // Commits the uncommitted edits of the page of section (a page OK) when
    // its change flag is set; true when that recorded a step. A section
    // without a page, or 0, does nothing.
    bool CommitEdits(std::int8_t section);

    // Takes the last step back (or does the next undone step again) after
    // committing the edits of the page of shownSection. Returns the section
    // number of the step taken, 0 when there was none.
    int Undo(std::int8_t shownSection = 0);
    int Redo(std::int8_t shownSection = 0);

    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    // The caption of the step Undo or Redo would take; empty when none.
    std::string UndoCaption() const;
    std::string RedoCaption() const;
    std::size_t UndoCount() const { return FDone; }
    std::size_t RedoCount() const { return FSteps.size() - FDone; }

    // The quest as it is now is the saved one (the quest's MarkSaved).
    void MarkClean();
    // The quest is as it was when last saved (or opened or created).
    bool IsClean() const { return FClean == FDone; }

    // Forgets every step; the quest counts as saved only if it is now, or if
    // its records are those of the saved state (changed behind the history's
    // back, say): it is then marked saved, and not Modified.
    void Clear();

    // "Insert", "Delete", "OK on" or "Auto-save on", then the record as its
    // page lists it (its list text, listText) and its line, 1-based:
    // "Delete NPCs: NPC #7 (line 3)".
    static std::string StepCaption(std::int8_t section, std::int8_t event,
                                   const std::string& listText, std::int64_t line);

    // IQuestListener: the steps come from the announcements.
    void OperationStarted(const TQuestOperation& operation) override;
    void RecordsChanging(const TRecordsChange& change) override;
    void OperationDone(const TQuestOperation& operation) override;
    // ISavedPoint.
    bool AtSavedPoint() const override { return IsClean(); }
    void MarkSavedPoint() override {
        FClean = FDone;
        FSavedRecords.clear();
    }

  private:
    // Takes the step's records of one side back into the section.
    int Apply(const TQBNStep& step, bool undo);
    // Keeps the records of every page before the quest leaves the saved
    // state, so that state is known once the steps are gone.
    void KeepSavedRecords();

    CQBNFile& FQuest;
    // Steps done (the first FDone) and undone after them.
    std::vector<TQBNStep> FSteps;
    std::size_t FDone = 0;
    // FDone at the saved state; none once that state cannot be reached again.
    std::optional<std::size_t> FClean = 0;
    // The records of each page section at the saved state, taken when the
    // quest first leaves it; empty until then.
    std::vector<std::vector<std::uint8_t>> FSavedRecords;

    // The records of each section the operation under way changed, as it
    // found them at its first change there.
    struct TPending {
        CQBNBaseSection* Target = nullptr;
        std::int8_t Section = 0;
        std::vector<std::uint8_t> Before;
        std::int32_t LineBefore = 0;
        // The list text of the record that was current, empty on "<new>".
        std::string TextBefore;
    };
    std::vector<TPending> FPending;
};
