/*
 * Joins the main frame and its quest windows in both directions. The constructor gives the frame
 * the callbacks that create windows, and each window gets this object as its host and is added to
 * the frame before its quest is made or read. What a window asks of its host is passed on to the
 * frame's own menu handlers, status bar and lists.
 */
#include "TQuestWindowCommands.h"

#include "FChildForm.h"
#include "FileDialog.h"
#include "main.h"

#include <QPointer>

TQuestWindowCommands::TQuestWindowCommands(TMainForm& frame) : QObject(&frame), FFrame(frame) {
    frame.SetCommand(TFrameCommand::NewQuest, [this] { CreateNewQuest(); });
    frame.SetCommand(TFrameCommand::OpenQuest, [this] { CreateOpenedQuest(); });
    frame.SetOpenFileCommand([this](const std::string& path) { CreateQuestFromFile(path); });
}

TChildForm* TQuestWindowCommands::CreateNewQuest() {
    auto* window = new TChildForm(this);
    FFrame.AddQuestWindow(window);
    window->NewQuest();
    return window;
}

TChildForm* TQuestWindowCommands::CreateOpenedQuest() {
    const std::optional<std::string> path = FileDialogService().OpenQuestFile();
    if (!path)
        return nullptr;
    return CreateQuestFromFile(*path);
}

TChildForm* TQuestWindowCommands::CreateQuestFromFile(const std::string& path) {
    // A QPointer becomes null if the window is destroyed while OpenQuest runs, so the caller is
    // not handed a dangling pointer.
    QPointer<TChildForm> window = new TChildForm(this);
    FFrame.AddQuestWindow(window);
    if (!window->OpenQuest(path))
        return nullptr;
    return window;
}

void TQuestWindowCommands::NewQuestWindow() {
    FFrame.MenuItemNewClick();
}

void TQuestWindowCommands::OpenQuestWindow() {
    FFrame.MenuItemLoadClick();
}

void TQuestWindowCommands::ExitApplication() {
    FFrame.MenuItemExitClick();
}

void TQuestWindowCommands::RefreshStatusBar() {
    FFrame.RefreshStatusBar();
}

THashList* TQuestWindowCommands::HashList() {
    return &FFrame.HashList();
}

TCodeList* TQuestWindowCommands::CodeList() {
    return &FFrame.CodeList();
}
