#pragma once

#include "TQuestWindowHost.h"

#include <QObject>

#include <string>

class TChildForm;
class TMainForm;

// Quest windows in the frame: installs the frame's "&New" and "&Open Quest"
// commands, and serves as the frame's side of every quest window it creates.
// Made by start-up once the main window exists; the frame owns it. The open
// dialog is the file-dialog service's.
class TQuestWindowCommands : public QObject, public IQuestWindowHost {
    Q_OBJECT
  public:
    explicit TQuestWindowCommands(TMainForm& frame);

    // The two commands: a new window with a new quest; the open dialog, then
    // a window with the chosen quest (none when the dialog is cancelled or
    // the file cannot be read).
    TChildForm* CreateNewQuest();
    TChildForm* CreateOpenedQuest();
    // A window with the quest of path, as the open dialog's file gets; none
    // when the file cannot be read. The frame's OpenQuestFile runs it.
    TChildForm* CreateQuestFromFile(const std::string& path);

    void NewQuestWindow() override;
    void OpenQuestWindow() override;
    void ExitApplication() override;
    void RefreshStatusBar() override;
    THashList* HashList() override;
    TCodeList* CodeList() override;

  private:
    TMainForm& FFrame;
};
