#include "TRecentQuestsMenu.h"

#include "CommandLine.h"
#include "Exception.h"
#include "MessageBox.h"
#include "NativeFiles.h"
#include "QtText.h"
#include "TLanternApplication.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

TRecentQuestsMenu* InUse = nullptr;

QString Shown(const std::string& path) {
    return QDir::toNativeSeparators(PathToQString(path));
}

} // namespace

TRecentQuestsMenu::TRecentQuestsMenu(const std::string& iniFileName,
                                     std::function<void(const std::string& path)> open,
                                     QObject* parent)
    : QObject(parent), FList(iniFileName), FOpen(std::move(open)) {}

TRecentQuestsMenu::~TRecentQuestsMenu() {
    if (InUse == this)
        InUse = nullptr;
}

QMenu* TRecentQuestsMenu::AttachTo(QMenu* fileMenu, QAction* after) {
    auto* menu = new QMenu(QString::fromLatin1(MenuCaption), fileMenu);
    const QList<QAction*> actions = fileMenu->actions();
    const qsizetype at = after ? actions.indexOf(after) : -1;
    if (at >= 0 && at + 1 < actions.size())
        fileMenu->insertMenu(actions[at + 1], menu);
    else
        fileMenu->addMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        Reload();
        Refill(menu);
    });
    FMenus.append(menu);
    Refill(menu);
    return menu;
}

void TRecentQuestsMenu::Refill(QMenu* menu) {
    menu->clear();
    int number = 0;
    for (const std::string& path : FList.Files()) {
        ++number;
        QString text = Shown(path);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(text));
        // Queued: the menu that holds the entry is refilled by what it runs.
        connect(
            entry, &QAction::triggered, this, [this, path] { Choose(path); }, Qt::QueuedConnection);
    }
    menu->menuAction()->setEnabled(number > 0);
}

void TRecentQuestsMenu::RefillAll() {
    FMenus.removeAll(nullptr);
    for (const QPointer<QMenu>& menu : FMenus)
        Refill(menu);
}

void TRecentQuestsMenu::Reload() {
    // While the file cannot be written, the list in memory is the newer one.
    if (FStoreFailed)
        return;
    TLanternApplication::Guard([this] { FList.Load(); });
}

void TRecentQuestsMenu::Store(const std::function<void()>& change) {
    std::string failure;
    try {
        change();
        FStoreFailed = false;
        return;
    } catch (const Exception& error) {
        failure = error.Message();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Once: a folder the options file cannot be written in must not cost a box
    // at every quest opened or saved. The list in memory keeps the change.
    if (!FStoreFailed)
        TLanternApplication::ShowException(failure.c_str());
    FStoreFailed = true;
}

void TRecentQuestsMenu::Note(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    Reload();
    Store([&] { FList.Add(absolute); });
    RefillAll();
}

void TRecentQuestsMenu::Choose(const std::string& path) {
    // The path's own bytes: one that is not in the locale's encoding would
    // not survive a round trip through QString.
    std::error_code error;
    if (!std::filesystem::exists(PathFromUtf8(path), error)) {
        ShowMessageBox(path + " no longer exists. It is taken off the list.", Caption,
                       TMsgIcon::Warning);
        Reload();
        Store([&] { FList.Remove(path); });
        RefillAll();
        return;
    }
    if (FOpen)
        FOpen(path);
}

TRecentQuestsMenu* RecentQuestsMenu() {
    return InUse;
}

void SetRecentQuestsMenu(TRecentQuestsMenu* menu) {
    InUse = menu;
}

void AttachRecentQuests(QMenu* fileMenu, QAction* after) {
    if (InUse && fileMenu)
        InUse->AttachTo(fileMenu, after);
}

void NoteRecentQuest(const std::string& path) {
    if (InUse)
        InUse->Note(path);
}
