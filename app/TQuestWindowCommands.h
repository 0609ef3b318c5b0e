#pragma once

#include "TQuestWindowHost.h"

#include <QObject>

#include <memory>

class TChildForm;
class TMainForm;
class TQtFileDialog;

// Quest windows in the frame: installs the frame's "&New" and "&Open Quest"
// commands, and serves as the frame's side of every quest window it creates.
// Made by start-up once the main window exists; the frame owns it.
class TQuestWindowCommands : public QObject, public IQuestWindowHost {
    Q_OBJECT
  public:
    // With qtDialogs, the file dialogs are Qt's for the commands' lifetime;
    // without, whatever dialog service is installed answers (tests).
    TQuestWindowCommands(TMainForm& frame, bool qtDialogs);
    ~TQuestWindowCommands() override;

    // The two commands: a new window with a new quest; the open dialog, then
    // a window with the chosen quest (none when the dialog is cancelled or
    // the file cannot be read).
    TChildForm* CreateNewQuest();
    TChildForm* CreateOpenedQuest();

    void NewQuestWindow() override;
    void OpenQuestWindow() override;
    void ExitApplication() override;
    void RefreshStatusBar() override;
    THashList* HashList() override;
    TCodeList* CodeList() override;

  private:
    TMainForm& FFrame;
    std::unique_ptr<TQtFileDialog> FDialogs;
};
