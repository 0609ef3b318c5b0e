#pragma once

class TCodeList;
class THashList;

// What a quest window asks of the frame that holds it: the commands of its
// "File" menu that belong to the frame, the status bar, and the reference
// data its pages show.
class IQuestWindowHost {
  public:
    virtual ~IQuestWindowHost() = default;
    virtual void NewQuestWindow() = 0;
    virtual void OpenQuestWindow() = 0;
    virtual void ExitApplication() = 0;
    virtual void RefreshStatusBar() = 0;
    // Not owned; null when the frame has none.
    virtual THashList* HashList() = 0;
    virtual TCodeList* CodeList() = 0;
};
