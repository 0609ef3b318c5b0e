#include "main.h"

#include "AppPath.h"
#include "COptions.h"
#include "FAbout.h"
#include "FNotImplemented.h"
#include "FOptionsForm.h"
#include "TCodeList.h"
#include "THashList.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TModalRunner.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

TMainForm* MainForm = nullptr;
THashForm* HashForm = nullptr;
TUpdateForm* UpdateForm = nullptr;

namespace {

const IMergedMenus* MergedMenusOf(QMdiSubWindow* window) {
    if (!window)
        return nullptr;
    if (auto* menus = dynamic_cast<const IMergedMenus*>(window))
        return menus;
    return dynamic_cast<const IMergedMenus*>(window->widget());
}

const IQuestDocument* DocumentOf(QMdiSubWindow* window) {
    if (!window)
        return nullptr;
    if (auto* document = dynamic_cast<const IQuestDocument*>(window))
        return document;
    return dynamic_cast<const IQuestDocument*>(window->widget());
}

QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    return action;
}

// The subwindow's system menu brings the platform's Close keys (Ctrl+W and
// Ctrl+F4 here). Ctrl+W is the quest window's own "Close", and a key bound
// twice does nothing at all; the system menu keeps its other keys.
void ReleaseSystemMenuKeys(QMdiSubWindow* sub) {
    QMenu* menu = sub->systemMenu();
    if (!menu)
        return;
    const QKeySequence close(Qt::CTRL | Qt::Key_W);
    for (QAction* action : menu->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(close) > 0)
            action->setShortcuts(keys);
    }
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : TMainForm(DataFolder(), parent) {}

TMainForm::TMainForm(const std::string& dataFolder, QWidget* parent)
    : QMainWindow(parent), FHashList(std::make_unique<THashList>(dataFolder + "HashList.hld")),
      FCodeList(std::make_unique<TCodeList>(dataFolder + "CodeList.dat")),
      FMdiArea(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Lantern 95"));
    SetHelpContext(this, 100);
    setCentralWidget(FMdiArea);
    resize(648, 613);
    BuildMenus();
    BuildStatusBar();
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        UpdateMergedMenus();
        RefreshWindowMenu();
        RefreshStatusBar();
    });

    {
        // Without a parent: the frame is not shown yet, so the box centres on
        // the screen.
        TAbout startupBox;
        RunModal(startupBox);
    }
    FOptions = std::make_unique<COptions>();
    AppOptions = FOptions.get();
    RefreshStatusBar();
    InstallHelpKey(this, [this](int context) { ShowHelp(context); });
}

TMainForm::~TMainForm() {
    // The quest windows go first: they may still look at the frame's data.
    for (QMdiSubWindow* window : FMdiArea->subWindowList())
        delete window;
    // What the area announces while it is taken apart is for nobody.
    FMdiArea->disconnect(this);
    if (AppOptions == FOptions.get())
        AppOptions = nullptr;
}

void TMainForm::BuildMenus() {
    FFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    SetHelpContext(FFileMenu, 110);
    FMenuItemNew = AddItem(FFileMenu, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    FMenuItemLoad =
        AddItem(FFileMenu, QStringLiteral("&Open Quest"), QKeySequence(Qt::CTRL | Qt::Key_O));
    FFileMenu->addSeparator();
    FMenuItemExit = AddItem(FFileMenu, QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X));

    FToolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    SetHelpContext(FToolsMenu, 120);
    FMenuItemHash =
        AddItem(FToolsMenu, QStringLiteral("Compute &Hash..."), QKeySequence(Qt::CTRL | Qt::Key_H));
    FMenuItemUpdateHash = AddItem(FToolsMenu, QStringLiteral("Update Hash Database..."));
    FToolsMenu->addSeparator();
    FOptions1 = AddItem(FToolsMenu, QStringLiteral("&Options..."));

    FWindowsMenu = menuBar()->addMenu(QStringLiteral("&Windows"));
    SetHelpContext(FWindowsMenu, 130);
    FMenuItemTile =
        AddItem(FWindowsMenu, QStringLiteral("&Tile"), QKeySequence(Qt::CTRL | Qt::Key_T));
    FMenuItemCascade = AddItem(FWindowsMenu, QStringLiteral("&Cascade"));
    FMenuItemArrangeIcons = AddItem(FWindowsMenu, QStringLiteral("&Arrange Icons"));
    FWindowListSeparator = FWindowsMenu->addSeparator();
    FWindowListSeparator->setVisible(false);
    connect(FWindowsMenu, &QMenu::aboutToShow, this, &TMainForm::RefreshWindowMenu);

    FHelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    SetHelpContext(FHelpMenu, 140);
    FMenuItemHelp = AddItem(FHelpMenu, QStringLiteral("&Help Content"));
    FMenuItemFAQ = AddItem(FHelpMenu, QStringLiteral("Quest files &FAQ"));
    FMenuItemAbout = AddItem(FHelpMenu, QStringLiteral("&About...."));

    connect(FMenuItemNew, &QAction::triggered, this, &TMainForm::MenuItemNewClick);
    connect(FMenuItemLoad, &QAction::triggered, this, &TMainForm::MenuItemLoadClick);
    connect(FMenuItemExit, &QAction::triggered, this, &TMainForm::MenuItemExitClick);
    connect(FMenuItemHash, &QAction::triggered, this, &TMainForm::MenuItemHashClick);
    connect(FMenuItemUpdateHash, &QAction::triggered, this, &TMainForm::UpdateHashClick);
    connect(FOptions1, &QAction::triggered, this, &TMainForm::MenuItemOptionClick);
    connect(FMenuItemTile, &QAction::triggered, this, &TMainForm::MenuItemTileClick);
    connect(FMenuItemCascade, &QAction::triggered, this, &TMainForm::MenuItemCascadeClick);
    connect(FMenuItemArrangeIcons, &QAction::triggered, this,
            &TMainForm::MenuItemArrangeIconsClick);
    connect(FMenuItemHelp, &QAction::triggered, this, &TMainForm::MenuItemHelpClick);
    connect(FMenuItemFAQ, &QAction::triggered, this, &TMainForm::MenuItemFAQClick);
    connect(FMenuItemAbout, &QAction::triggered, this, &TMainForm::MenuItemAboutClick);

    FShownFileMenu = FFileMenu;
}

void TMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    SetHelpContext(bar, 150);
    // A click gives it the focus, so F1 can tell about it.
    bar->setFocusPolicy(Qt::ClickFocus);
    bar->setSizeGripEnabled(true);
    FModifiedPanel = new QLabel(bar);
    FModifiedPanel->setMinimumWidth(70);
    FAutoSavePanel = new QLabel(bar);
    FAutoSavePanel->setMinimumWidth(50);
    bar->addWidget(FModifiedPanel);
    bar->addWidget(FAutoSavePanel, 1);
}

QMdiSubWindow* TMainForm::AddQuestWindow(QWidget* window) {
    QMdiSubWindow* sub = FMdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    ReleaseSystemMenuKeys(sub);
    sub->show();
    FMdiArea->setActiveSubWindow(sub);
    // Offscreen or while the frame is inactive, activation does not announce
    // itself; the menus and the status bar follow the window all the same.
    UpdateMergedMenus();
    RefreshWindowMenu();
    RefreshStatusBar();
    return sub;
}

QList<QWidget*> TMainForm::QuestWindows() const {
    QList<QWidget*> windows;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList(QMdiArea::CreationOrder))
        windows.append(sub->widget() ? sub->widget() : sub);
    return windows;
}

QWidget* TMainForm::ActiveQuestWindow() const {
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    if (!sub)
        return nullptr;
    return sub->widget() ? sub->widget() : sub;
}

void TMainForm::RefreshStatusBar() {
    const IQuestDocument* document = DocumentOf(FMdiArea->currentSubWindow());
    FModifiedPanel->setText(document && document->QuestModified() ? QStringLiteral("Modified")
                                                                  : QString());
    const bool autoSave = AppOptions && AppOptions->AutoSaveChanges;
    FAutoSavePanel->setText(autoSave ? QStringLiteral("Auto Save Changes: On")
                                     : QStringLiteral("Auto Save Changes: Off"));
}

QString TMainForm::StatusPanelText(int panel) const {
    if (panel == 0)
        return FModifiedPanel->text();
    if (panel == 1)
        return FAutoSavePanel->text();
    return {};
}

void TMainForm::UpdateMergedMenus() {
    const IMergedMenus* menus = MergedMenusOf(FMdiArea->currentSubWindow());
    QMenu* file = menus ? menus->MergedFileMenu() : nullptr;
    QMenu* edit = menus ? menus->MergedEditMenu() : nullptr;
    if (!file)
        file = FFileMenu;
    if (file == FShownFileMenu && edit == FShownEditMenu)
        return;

    QMenuBar* bar = menuBar();
    if (FShownFileMenu)
        bar->removeAction(FShownFileMenu->menuAction());
    if (FShownEditMenu)
        bar->removeAction(FShownEditMenu->menuAction());
    QAction* tools = FToolsMenu->menuAction();
    bar->insertAction(tools, file->menuAction());
    if (edit)
        bar->insertAction(tools, edit->menuAction());

    // A child's menu that goes away brings the frame's back. Queued: while the
    // menu is destroyed its child may still hand it out.
    for (QMenu* menu : {file, edit}) {
        if (menu && menu != FFileMenu)
            connect(menu, &QObject::destroyed, this, &TMainForm::UpdateMergedMenus,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    FShownFileMenu = file;
    FShownEditMenu = edit;
}

void TMainForm::RefreshWindowMenu() {
    const QList<QAction*> actions = FWindowsMenu->actions();
    const qsizetype first = actions.indexOf(FWindowListSeparator) + 1;
    for (qsizetype i = first; i < actions.size(); ++i)
        delete actions[i];

    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList(QMdiArea::CreationOrder);
    FWindowListSeparator->setVisible(!windows.isEmpty());
    QMdiSubWindow* current = FMdiArea->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        const QString caption = number < 10 ? QStringLiteral("&%1 %2").arg(number)
                                            : QStringLiteral("%1 %2").arg(number);
        // A "&" of a quest name is shown, not taken for an accelerator.
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = FWindowsMenu->addAction(caption.arg(title));
        action->setCheckable(true);
        action->setChecked(window == current);
        QPointer<QMdiSubWindow> target(window);
        connect(action, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            FMdiArea->setActiveSubWindow(target);
            UpdateMergedMenus();
            RefreshStatusBar();
        });
    }
}

void TMainForm::SetCommand(TFrameCommand command, std::function<void()> run) {
    FCommands[static_cast<int>(command)] = std::move(run);
}

void TMainForm::RunCommand(TFrameCommand command) {
    const std::function<void()>& run = FCommands[static_cast<int>(command)];
    if (!run) {
        if (NotImplemented)
            RunModal(*NotImplemented);
        return;
    }
    TLanternApplication::Guard(run);
}

void TMainForm::NewQuestWindow() {
    RunCommand(TFrameCommand::NewQuest);
}

void TMainForm::OpenQuestWindow() {
    RunCommand(TFrameCommand::OpenQuest);
}

void TMainForm::SetOpenFileCommand(std::function<void(const std::string& path)> run) {
    FOpenFileCommand = std::move(run);
}

void TMainForm::OpenQuestFile(const std::string& path) {
    if (!FOpenFileCommand) {
        if (NotImplemented)
            RunModal(*NotImplemented);
        return;
    }
    TLanternApplication::Guard([&] { FOpenFileCommand(path); });
}

void TMainForm::MenuItemNewClick() {
    NewQuestWindow();
}

void TMainForm::MenuItemLoadClick() {
    OpenQuestWindow();
}

void TMainForm::MenuItemExitClick() {
    // Queued: the menu or window that asked must have returned before the
    // quest windows, and the menus they own, are destroyed.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TMainForm::MenuItemHashClick() {
    RunCommand(TFrameCommand::ComputeHash);
}

void TMainForm::UpdateHashClick() {
    RunCommand(TFrameCommand::UpdateHashDatabase);
}

void TMainForm::MenuItemOptionClick() {
    if (!OptionsForm)
        return;
    OptionsForm->ReadOptions();
    if (RunModal(*OptionsForm) != QDialog::Accepted)
        return;
    // A failed write leaves the new value in place and the status bar as it was.
    if (TLanternApplication::Guard([] { OptionsForm->WriteOptions(); }))
        RefreshStatusBar();
}

bool TMainForm::CloseQuestWindows() {
    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList(QMdiArea::CreationOrder);
    // Every window is asked before any closes, so a Cancel leaves them all
    // open (those saved on the way stay saved).
    for (QMdiSubWindow* window : windows)
        if (auto* document = dynamic_cast<IQuestDocument*>(window->widget()))
            if (!document->CloseQuery())
                return false;
    for (QMdiSubWindow* window : windows) {
        QPointer<QMdiSubWindow> guard(window);
        if (auto* document = dynamic_cast<IQuestDocument*>(window->widget()))
            document->CloseAgreed();
        if (!window->close())
            return false;
        // Destroy it now, not at the next loop pass: the frame may be gone then.
        if (guard && guard->testAttribute(Qt::WA_DeleteOnClose))
            delete guard.data();
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!CloseQuestWindows()) {
        event->ignore();
        RefreshWindowMenu();
        RefreshStatusBar();
        return;
    }
    event->accept();
    emit FrameClosed();
}

namespace {

// The quest windows that take part in an arrangement: every one not minimized.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area, bool minimized) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && window->isMinimized() == minimized)
            windows.append(window);
    return windows;
}

} // namespace

void TMainForm::MenuItemTileClick() {
    // Vertical tiling: side by side in columns of the full height; beyond three
    // windows a grid of about as many columns as rows, the spare rows going to
    // the last columns.
    const QList<QMdiSubWindow*> windows = ArrangedWindows(FMdiArea, false);
    const int count = int(windows.size());
    if (count == 0)
        return;
    const QRect area = FMdiArea->viewport()->rect();
    const int columns = count <= 3 ? count : int(std::ceil(std::sqrt(double(count))));
    int index = 0;
    for (int column = 0; column < columns; ++column) {
        const int left = area.left() + area.width() * column / columns;
        const int right = area.left() + area.width() * (column + 1) / columns;
        // Columns get count / columns rows, the last count % columns one more.
        const int rows = count / columns + (column >= columns - count % columns ? 1 : 0);
        for (int row = 0; row < rows && index < count; ++row, ++index) {
            QMdiSubWindow* window = windows[index];
            if (window->isMaximized())
                window->showNormal();
            const int top = area.top() + area.height() * row / rows;
            const int bottom = area.top() + area.height() * (row + 1) / rows;
            window->setGeometry(left, top, right - left, bottom - top);
        }
    }
}

void TMainForm::MenuItemCascadeClick() {
    FMdiArea->cascadeSubWindows();
}

void TMainForm::MenuItemArrangeIconsClick() {
    // Minimized windows in a row along the bottom edge, from the left, a new
    // row above when one is full.
    const QList<QMdiSubWindow*> icons = ArrangedWindows(FMdiArea, true);
    const QRect area = FMdiArea->viewport()->rect();
    int x = area.left();
    int y = -1;
    for (QMdiSubWindow* icon : icons) {
        const QSize size = icon->size();
        if (y < 0) {
            y = area.bottom() + 1 - size.height();
        } else if (x + size.width() > area.right() + 1) {
            x = area.left();
            y -= size.height();
        }
        icon->move(x, y);
        x += size.width();
    }
}

THelpViewer& TMainForm::HelpViewer() {
    if (!FHelpViewer)
        FHelpViewer = new THelpViewer(this);
    return *FHelpViewer;
}

void TMainForm::ShowHelp(int context) {
    HelpViewer().ShowTopic(context);
}

void TMainForm::MenuItemHelpClick() {
    ShowHelp(1);
}

void TMainForm::MenuItemFAQClick() {
    ShowHelp(400);
}

void TMainForm::MenuItemAboutClick() {
    if (About)
        RunModal(*About);
}
