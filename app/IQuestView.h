#pragma once

class CQBNFile;

// A part of a quest window that follows the window's quest (the undo history,
// the references, and whatever comes next). The window hands it every quest
// it gets and takes it back before the quest goes: Attach(nullptr) first,
// then Attach with the new quest, where the view subscribes to the quest's
// Changes() and brings itself up to date. A view lives as long as its window.
class IQuestView {
  public:
    virtual ~IQuestView() = default;
    virtual void Attach(CQBNFile* quest) = 0;
};
