#pragma once

#include "CRecentQuests.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QAction;
class QMenu;

// "Recent Quests": a submenu in each File menu (the frame's and every quest
// window's) over one list of the quest files opened or saved last, kept in
// the options file in a section of its own. Entries read "&1 path", newest
// first. Choosing one opens it; one that no longer exists is said so and
// taken off the list.
class TRecentQuestsMenu : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "Recent Quests";
    // R is free in both File menus.
    static constexpr const char* MenuCaption = "&Recent Quests";

    // The list in iniFileName; open is what choosing an existing entry runs.
    TRecentQuestsMenu(const std::string& iniFileName,
                      std::function<void(const std::string& path)> open, QObject* parent = nullptr);
    ~TRecentQuestsMenu() override;

    // Adds the submenu to fileMenu right after the item after (at the end
    // when after is null or not in it). fileMenu owns the submenu; the
    // entries follow the list until either is gone.
    QMenu* AttachTo(QMenu* fileMenu, QAction* after);

    // A quest file has been opened or saved: it goes first (made absolute).
    // A failure to write the options file shows the default error box, once
    // until a write succeeds again.
    void Note(const std::string& path);
    // What choosing the entry of path does.
    void Choose(const std::string& path);

    const std::vector<std::string>& Files() const { return FList.Files(); }

  private:
    void Refill(QMenu* menu);
    void RefillAll();
    // Rereads the file, so another running editor's entries are kept.
    void Reload();
    // Runs a change that saves the list; the first of a run of failures is
    // shown by the default error box, the others are not.
    void Store(const std::function<void()>& change);

    CRecentQuests FList;
    std::function<void(const std::string&)> FOpen;
    QList<QPointer<QMenu>> FMenus;
    bool FStoreFailed = false;
};

// The list the quest windows use, set by start-up; null when there is none
// (a quest window in a test of its own). Not owned.
TRecentQuestsMenu* RecentQuestsMenu();
void SetRecentQuestsMenu(TRecentQuestsMenu* menu);

// For the quest windows: the same on the list in use; nothing without one.
void AttachRecentQuests(QMenu* fileMenu, QAction* after);
void NoteRecentQuest(const std::string& path);
