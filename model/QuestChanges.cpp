/*
 * Passes a quest's operations and record changes to its listeners and derives the Modified state.
 * Begin and End count nesting, while record changes go out at once at any depth. Modified is
 * worked out when the outermost operation ends, on a save, or straight after a change outside an
 * operation.
 */
#include "QuestChanges.h"

#include <algorithm>

void CQuestChanges::Subscribe(IQuestListener* listener) {
    if (listener && std::find(FListeners.begin(), FListeners.end(), listener) == FListeners.end())
        FListeners.push_back(listener);
}

void CQuestChanges::Unsubscribe(IQuestListener* listener) {
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), listener), FListeners.end());
}

void CQuestChanges::Begin(const TQuestOperation& operation) {
    // A nested Begin leaves FOperation alone, so the outer operation's kind decides FTouched.
    if (FDepth++ > 0)
        return;
    FOperation = operation;
    // A copy: a listener may subscribe or leave while it hears.
    const std::vector<IQuestListener*> listeners = FListeners;
    for (IQuestListener* listener : listeners)
        listener->OperationStarted(operation);
}

void CQuestChanges::End() {
    if (FDepth == 0 || --FDepth > 0)
        return;
    // Copied and reset first, so a listener can begin a new operation from OperationDone.
    const TQuestOperation operation = FOperation;
    FOperation = {};
    const std::vector<IQuestListener*> listeners = FListeners;
    for (IQuestListener* listener : listeners)
        listener->OperationDone(operation);
    // After the listeners: the history has recorded or taken its step.
    UpdateModified();
}

void CQuestChanges::AnnounceChanging(const TRecordsChange& change) {
    const std::vector<IQuestListener*> listeners = FListeners;
    for (IQuestListener* listener : listeners)
        listener->RecordsChanging(change);
}

void CQuestChanges::AnnounceChanged(const TRecordsChange& change) {
    // Assigned, not accumulated: an undo or redo step clears it, leaving Modified to the saved
    // point. Outside an operation the default PageEvent counts as a change.
    FTouched = FOperation.IsChange();
    const std::vector<IQuestListener*> listeners = FListeners;
    for (IQuestListener* listener : listeners)
        listener->RecordsChanged(change);
    if (FDepth == 0)
        UpdateModified();
}

void CQuestChanges::MarkSaved() {
    FTouched = false;
    if (FSavedPoint)
        FSavedPoint->MarkSavedPoint();
    UpdateModified();
}

void CQuestChanges::SetSavedPoint(ISavedPoint* savedPoint) {
    FSavedPoint = savedPoint;
}

void CQuestChanges::UpdateModified() {
    const bool modified = FTouched || (FSavedPoint && !FSavedPoint->AtSavedPoint());
    if (modified == FModified)
        return;
    // Stored before the calls, so listeners asking Modified() get the new value.
    FModified = modified;
    const std::vector<IQuestListener*> listeners = FListeners;
    for (IQuestListener* listener : listeners)
        listener->ModifiedChanged(modified);
}

TOperationScope::~TOperationScope() {
    if (FEnded)
        return;
    // An exception leaving a destructor would terminate the program.
    try {
        FChanges.End();
    } catch (...) {
    }
}
