#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class COptions;
class QAction;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TCodeList;
class THashList;
class THelpViewer;

// How a quest window plugs into the frame
// ---------------------------------------
// A quest window is added with AddQuestWindow and becomes an MDI child.
//
// Menus: Qt merges no menus, so the frame does. A child that implements
// IMergedMenus (on the widget it passed to AddQuestWindow, or on its
// QMdiSubWindow) offers a "File" menu, and optionally an "Edit" menu, that it
// owns. While that child is the current MDI child its File menu stands in the
// menu bar where the frame's "&File" was, and its Edit menu right after it; the
// frame's other menus stay. When the child stops being current, or its menu is
// destroyed, the frame's "&File" comes back. Only menus in the menu bar have
// live shortcuts, so the child's Ctrl+N and the frame's never compete. A child
// that changes which menus it offers calls UpdateMergedMenus().
//
// Modified mark: a child that implements IQuestDocument tells RefreshStatusBar
// whether it has unsaved changes; it calls MainForm->RefreshStatusBar() after
// anything that may change that.
//
// Closing: Exit (menu, Ctrl+X; a child's own Exit calls MenuItemExitClick,
// which closes at the next pass of the event loop) and the frame's close box
// ask every quest window, oldest first, through QWidget::close() on its
// subwindow: the child's closeEvent asks its question and ignores the event to
// refuse. The first refusal stops the exit with every remaining window open.
// A window that accepts is destroyed at once, with its subwindow.
//
// Commands of other units: "&New", "&Open Quest", "Compute &Hash..." and
// "Update Hash Database..." run what start-up installs with SetCommand
// (TLanternApplication::CreateForms); until then they show the Not Implemented
// box. The frame runs them inside TLanternApplication::Guard, so an exception
// they raise ends in the default error box.
//
// Helpers for the windows: TLanternApplication::Guard for every slot that
// reaches the model, RunModal (TModalRunner.h) for every modal dialog so tests
// can answer it, SetHelpContext (THelpViewer.h) for the F1 topic of a window,
// control or menu.

class IMergedMenus {
  public:
    virtual ~IMergedMenus() = default;
    // The menu that takes the place of the frame's "&File"; null keeps it.
    virtual QMenu* MergedFileMenu() const = 0;
    // A menu shown right after the File menu; null for none.
    virtual QMenu* MergedEditMenu() const { return nullptr; }
};

class IQuestDocument {
  public:
    virtual ~IQuestDocument() = default;
    // The quest has changed since it was created, opened or saved.
    virtual bool QuestModified() const = 0;
    // Asks the window's close question; true when it may close. Exit asks
    // every window before any of them closes.
    virtual bool CloseQuery() { return true; }
    // The next close has been agreed to already: it must not ask again.
    virtual void CloseAgreed() {}
};

enum class TFrameCommand { NewQuest, OpenQuest, ComputeHash, UpdateHashDatabase };

// The MDI frame window. It owns the hash database, the code-record type list
// and AppOptions; quest windows open as its children.
class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // Loads HashList.hld and CodeList.dat from the executable's folder, shows
    // the start-up box, then reads the option. Raises what the data files raise.
    explicit TMainForm(QWidget* parent = nullptr);
    // The same with the data files in dataFolder (ending in a separator, or
    // empty for the working folder).
    explicit TMainForm(const std::string& dataFolder, QWidget* parent = nullptr);
    ~TMainForm() override;

    THashList& HashList() const { return *FHashList; }
    TCodeList& CodeList() const { return *FCodeList; }
    QMdiArea* MdiArea() const { return FMdiArea; }

    // Makes window an MDI child, shows and activates it. The frame owns the
    // subwindow; window becomes its widget.
    QMdiSubWindow* AddQuestWindow(QWidget* window);
    // The widgets passed to AddQuestWindow, oldest first.
    QList<QWidget*> QuestWindows() const;
    // The current quest window's widget, or null.
    QWidget* ActiveQuestWindow() const;

    // Panel 0: "Modified" when the current quest window has unsaved changes,
    // else empty; panel 1: the auto-save option.
    void RefreshStatusBar();
    QString StatusPanelText(int panel) const;

    // Puts the current child's menus (or the frame's own) in the menu bar.
    void UpdateMergedMenus();
    // Rewrites the window list at the end of "&Windows".
    void RefreshWindowMenu();

    // What a command of another unit runs; an empty function uninstalls it.
    void SetCommand(TFrameCommand command, std::function<void()> run);
    void NewQuestWindow();
    void OpenQuestWindow();
    // Opens the quest file at path in a new quest window, as "&Open Quest"
    // does with the file its dialog returns (the command line, a drop, the
    // recent list): what SetOpenFileCommand installed, run in the guard.
    void SetOpenFileCommand(std::function<void(const std::string& path)> run);
    void OpenQuestFile(const std::string& path);

    // Menus and items, for the windows that reuse or connect them.
    QMenu* FileMenu() const { return FFileMenu; }
    QMenu* ToolsMenu() const { return FToolsMenu; }
    QMenu* WindowsMenu() const { return FWindowsMenu; }
    QMenu* HelpMenu() const { return FHelpMenu; }
    QAction* MenuItemNew() const { return FMenuItemNew; }
    QAction* MenuItemLoad() const { return FMenuItemLoad; }
    QAction* MenuItemExit() const { return FMenuItemExit; }
    QAction* MenuItemHash() const { return FMenuItemHash; }
    QAction* MenuItemUpdateHash() const { return FMenuItemUpdateHash; }
    QAction* Options1() const { return FOptions1; }
    QAction* MenuItemTile() const { return FMenuItemTile; }
    QAction* MenuItemCascade() const { return FMenuItemCascade; }
    QAction* MenuItemArrangeIcons() const { return FMenuItemArrangeIcons; }
    QAction* MenuItemHelp() const { return FMenuItemHelp; }
    QAction* MenuItemFAQ() const { return FMenuItemFAQ; }
    QAction* MenuItemAbout() const { return FMenuItemAbout; }

    // The help window, made on first use.
    THelpViewer& HelpViewer();
    // Opens the help window at the topic of a context number.
    void ShowHelp(int context);

  public slots:
    void MenuItemNewClick();
    void MenuItemLoadClick();
    void MenuItemExitClick();
    void MenuItemHashClick();
    void UpdateHashClick();
    void MenuItemOptionClick();
    void MenuItemTileClick();
    void MenuItemCascadeClick();
    void MenuItemArrangeIconsClick();
    void MenuItemHelpClick();
    void MenuItemFAQClick();
    void MenuItemAboutClick();

  signals:
    // The frame has closed after every quest window allowed it.
    void FrameClosed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildStatusBar();
    void RunCommand(TFrameCommand command);
    // Every quest window allowed closing; false at the first refusal.
    bool CloseQuestWindows();

    std::unique_ptr<THashList> FHashList;
    std::unique_ptr<TCodeList> FCodeList;
    std::unique_ptr<COptions> FOptions;
    QMdiArea* FMdiArea = nullptr;
    QLabel* FModifiedPanel = nullptr;
    QLabel* FAutoSavePanel = nullptr;
    THelpViewer* FHelpViewer = nullptr;
    std::function<void()> FCommands[4];
    std::function<void(const std::string&)> FOpenFileCommand;

    QMenu* FFileMenu = nullptr;
    QMenu* FToolsMenu = nullptr;
    QMenu* FWindowsMenu = nullptr;
    QMenu* FHelpMenu = nullptr;
    QAction* FMenuItemNew = nullptr;
    QAction* FMenuItemLoad = nullptr;
    QAction* FMenuItemExit = nullptr;
    QAction* FMenuItemHash = nullptr;
    QAction* FMenuItemUpdateHash = nullptr;
    QAction* FOptions1 = nullptr;
    QAction* FMenuItemTile = nullptr;
    QAction* FMenuItemCascade = nullptr;
    QAction* FMenuItemArrangeIcons = nullptr;
    QAction* FMenuItemHelp = nullptr;
    QAction* FMenuItemFAQ = nullptr;
    QAction* FMenuItemAbout = nullptr;
    QAction* FWindowListSeparator = nullptr;

    // The menus standing in the menu bar's first places now.
    QPointer<QMenu> FShownFileMenu;
    QPointer<QMenu> FShownEditMenu;
};

// The forms, created by start-up in this order and living until it ends.
extern TMainForm* MainForm;
class THashForm;
class TUpdateForm;
// Defined with the frame so it links before the hash tools exist; the hash
// tools unit creates the forms at start-up.
extern THashForm* HashForm;
extern TUpdateForm* UpdateForm;
