#include "QuestFileOpening.h"

#include "CommandLine.h"
#include "TQuestDropTarget.h"
#include "TRecentQuestsMenu.h"
#include "main.h"

#include <QMenu>

void OpenQuestFiles(TMainForm& frame, const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        frame.OpenQuestFile(AbsolutePath(path));
}

void InstallQuestFileOpening(TMainForm& frame, const std::string& iniFileName) {
    auto open = [&frame](const std::string& path) { frame.OpenQuestFile(path); };
    new TQuestDropTarget(frame, open);
    auto* recent = new TRecentQuestsMenu(iniFileName, open, &frame);
    // In the frame's File menu where the quest window's has it: after the
    // commands that open and save, before the separator and "E&xit".
    recent->AttachTo(frame.FileMenu(), frame.MenuItemLoad());
    SetRecentQuestsMenu(recent);
}
