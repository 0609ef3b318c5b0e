#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What changed in a quest, and who hears of it.
//
// Every change of a quest's records is announced: the sections announce their
// page operations, the undo history its steps. Views, the undo history and
// the window's "Modified" mark subscribe to the quest's CQuestChanges instead
// of being called one by one after each change, so a new observer costs one
// Subscribe and a new kind of change one announcement.
//
// A change is made inside an operation (a page event, a command such as a
// paste, an undo step), which the listeners hear start and end: OperationDone
// is where a view brings itself up to date once, whatever the operation
// changed. A failing operation ends all the same, before its exception goes
// on. A change announced outside any operation is heard as it comes and is no
// step of the undo history.

// The records of Section from 0-based rank First on: Removed records went,
// Inserted records took their place. A record stored from the page is one
// removed and one inserted at its rank.
struct TRecordsChange {
    std::uint32_t Section = 0;
    std::uint32_t First = 0;
    std::uint32_t Removed = 0;
    std::uint32_t Inserted = 0;
    bool operator==(const TRecordsChange&) const = default;
};

// What an operation is: a page event of a section (Event is its code,
// seEnter..seSelect), a command of the window that changes records (a paste,
// a renumbering), or a step of the undo history taken back or done again.
struct TQuestOperation {
    enum class TKind { PageEvent, Command, Undo, Redo };
    TKind Kind = TKind::PageEvent;
    // The section the operation is about: its page shows the step again.
    std::int8_t Section = 0;
    std::int8_t Event = 0;
    // What the undo history calls a Command's step ("Paste 2 NPCs"); a page
    // event's step is named from its event.
    std::string Caption;

    // Page events and commands are the user's changes; the history's own
    // steps are not.
    bool IsChange() const { return Kind == TKind::PageEvent || Kind == TKind::Command; }
};

class IQuestListener {
  public:
    virtual ~IQuestListener() = default;
    // The outermost operation starts or has ended (also by an exception).
    virtual void OperationStarted(const TQuestOperation&) {}
    virtual void OperationDone(const TQuestOperation&) {}
    // Before and after records change. Before: First and Removed are known,
    // the records still there.
    virtual void RecordsChanging(const TRecordsChange&) {}
    virtual void RecordsChanged(const TRecordsChange&) {}
    // The quest's Modified state has turned.
    virtual void ModifiedChanged(bool) {}
};

// Where the quest's saved state is kept: the undo history, when it has one.
class ISavedPoint {
  public:
    virtual ~ISavedPoint() = default;
    // The records are as they were when the quest was last saved (or opened).
    virtual bool AtSavedPoint() const = 0;
    virtual void MarkSavedPoint() = 0;
};

// The announcer of one quest, and the one writer of its Modified state.
//
// Modified is true after any change a page event or a command made (even one
// that stored the values the record had), false once the quest is saved; an
// undo step sets it from the saved point: undoing back to the saved records
// clears it. Without a history only changes and saves move it.
class CQuestChanges {
  public:
    CQuestChanges() = default;
    CQuestChanges(const CQuestChanges&) = delete;
    CQuestChanges& operator=(const CQuestChanges&) = delete;

    // Listeners are not owned; each hears the announcements in the order it
    // subscribed. Subscribing twice has no effect.
    void Subscribe(IQuestListener* listener);
    void Unsubscribe(IQuestListener* listener);

    // Brackets of an operation; they nest, and only the outermost is
    // announced. End runs on every way out of the operation.
    void Begin(const TQuestOperation& operation);
    void End();
    bool InOperation() const { return FDepth > 0; }
    // The outermost operation under way (a PageEvent of section 0 outside
    // any).
    const TQuestOperation& Operation() const { return FOperation; }

    void AnnounceChanging(const TRecordsChange& change);
    void AnnounceChanged(const TRecordsChange& change);

    bool Modified() const { return FModified; }
    // The quest as it is now is on disk.
    void MarkSaved();
    // The history that keeps the saved state; null for none. Not owned.
    void SetSavedPoint(ISavedPoint* savedPoint);

  private:
    void UpdateModified();

    std::vector<IQuestListener*> FListeners;
    int FDepth = 0;
    TQuestOperation FOperation;
    ISavedPoint* FSavedPoint = nullptr;
    // A page operation changed records since the last save or undo step.
    bool FTouched = false;
    bool FModified = false;
};

// Runs an operation between Begin and End.
class TOperationScope {
  public:
    TOperationScope(CQuestChanges& changes, const TQuestOperation& operation) : FChanges(changes) {
        FChanges.Begin(operation);
    }
    TOperationScope(const TOperationScope&) = delete;
    TOperationScope& operator=(const TOperationScope&) = delete;
    // Ends the operation when it returns normally, where a listener's failure
    // may pass on.
    void Done() {
        if (!FEnded) {
            FEnded = true;
            FChanges.End();
        }
    }
    // Ends an operation left by an exception; what the listeners raise then
    // is dropped, the first exception goes on.
    ~TOperationScope();

  private:
    CQuestChanges& FChanges;
    bool FEnded = false;
};
