#pragma once

#include "CQBNHistory.h"

#include "IQuestView.h"

#include <QObject>

#include <cstdint>
#include <memory>

class CQBNFile;
class QAction;
class QMenu;
class TChildForm;
class TRecordPage;

// The undo history of one quest window and the window's "&Edit" menu:
// "&Undo" (Ctrl+Z) and "&Redo" (Ctrl+Y, Ctrl+Shift+Z), each captioned with
// the step it takes and enabled only when there is one. The steps come from
// the quest's announcements; the menu follows the end of every operation of
// the quest and every field change of the pages.
//
// Edits typed into the page on show and not yet confirmed count as the
// newest change: Undo confirms them as a step of its own and takes that back
// (Redo brings them back), so nothing typed is lost; Redo waits until they
// are confirmed or cancelled. The keys work the same with the cursor in a
// field: the masked edits keep no text undo of their own, so the step of the
// typing is what Ctrl+Z takes back there.
class TQuestHistory : public QObject, public IQuestListener, public IQuestView {
    Q_OBJECT
  public:
    // Made by window, which owns it.
    explicit TQuestHistory(TChildForm* window);

    QMenu* EditMenu() const { return FEditMenu; }
    QAction* UndoItem() const { return FUndo; }
    QAction* RedoItem() const { return FRedo; }
    // The history of the window's quest; null before it has one.

    // Keeps the history of quest from now on (none for null); the quest must
    // outlive it or be replaced first.
    void Attach(CQBNFile* quest) override;

    // The menu's commands: take the step and show its page with the step's
    // line selected, its record in the fields.
    void Undo();
    void Redo();

    // Captions and enabled state from the history and the page on show.
    void RefreshMenu();

    // IQuestListener.
    void OperationDone(const TQuestOperation& operation) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The section of the page on show, 0 for the "Quest Name" page.
    int ShownSection() const;
    // The page on show has edits not yet confirmed.
    bool EditsPending() const;
    void Take(bool undo);

    TChildForm* FWindow;
    CQBNFile* FQuest = nullptr;
    std::unique_ptr<CQBNHistory> FSteps;
    QMenu* FEditMenu;
    QAction* FUndo;
    QAction* FRedo;
};
