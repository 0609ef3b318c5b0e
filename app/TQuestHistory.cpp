#include "TQuestHistory.h"

#include "CQBNFile.h"
#include "FChildForm.h"
#include "QBNEventDispatcher.h"
#include "QtText.h"
#include "QuestSections.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TMaskEdit.h"
#include "TRecordPage.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

namespace {

constexpr int QuestWindowHelp = 200;

} // namespace

TQuestHistory::TQuestHistory(TChildForm* window) : QObject(window), FWindow(window) {
    FEditMenu = new QMenu(QStringLiteral("&Edit"), window);
    FEditMenu->setObjectName(QStringLiteral("Edit"));
    SetHelpContext(FEditMenu, QuestWindowHelp);
    FUndo = FEditMenu->addAction(QStringLiteral("&Undo"));
    FUndo->setObjectName(QStringLiteral("MenuItemUndo"));
    FUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    FRedo = FEditMenu->addAction(QStringLiteral("&Redo"));
    FRedo->setObjectName(QStringLiteral("MenuItemRedo"));
    FRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(FUndo, &QAction::triggered, this, &TQuestHistory::Undo);
    connect(FRedo, &QAction::triggered, this, &TQuestHistory::Redo);
    connect(FEditMenu, &QMenu::aboutToShow, this, &TQuestHistory::RefreshMenu);

    // The page on show and typed changes decide what Undo and Redo do.
    // Queued: the tab widget also reports the removal of its pages while the
    // window is taken apart, when the window can no longer be asked.
    connect(window->Pages(), &QTabWidget::currentChanged, this, &TQuestHistory::RefreshMenu,
            Qt::QueuedConnection);
    for (const std::uint32_t section : PageSections)
        connect(window->RecordPage(static_cast<int>(section)), &TRecordPage::FieldChanged, this,
                &TQuestHistory::RefreshMenu);
    for (TMaskEdit* edit : window->findChildren<TMaskEdit*>())
        edit->installEventFilter(this);
    RefreshMenu();
}

bool TQuestHistory::eventFilter(QObject* watched, QEvent* event) {
    // A line edit claims Ctrl+Z and Ctrl+Y for a text undo that the masked
    // edits do not keep; left unclaimed, they reach Undo and Redo.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (FUndo->shortcuts().contains(keys) || FRedo->shortcuts().contains(keys)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TQuestHistory::Attach(CQBNFile* quest) {
    if (FQuest)
        FQuest->Changes().Unsubscribe(this);
    FSteps.reset();
    FQuest = quest;
    if (quest) {
        FSteps = std::make_unique<CQBNHistory>(*quest);
        quest->Changes().Subscribe(this);
    }
    RefreshMenu();
}

void TQuestHistory::OperationDone(const TQuestOperation&) {
    RefreshMenu();
}

void TQuestHistory::Undo() {
    Take(true);
}

void TQuestHistory::Redo() {
    Take(false);
}

int TQuestHistory::ShownSection() const {
    auto* page = qobject_cast<TRecordPage*>(FWindow->Pages()->currentWidget());
    return page ? FWindow->GetSectionNumber(page) : 0;
}

bool TQuestHistory::EditsPending() const {
    const TRecordPage* page = FWindow->RecordPage(ShownSection());
    return FWindow->QBNFile() && page && page->Changed;
}

void TQuestHistory::Take(bool undo) {
    if (!FSteps || (undo ? !FUndo->isEnabled() : !FRedo->isEnabled()))
        return;
    int section = 0;
    TLanternApplication::Guard([&] {
        const auto shown = static_cast<std::int8_t>(ShownSection());
        section = undo ? FSteps->Undo(shown) : FSteps->Redo(shown);
    });
    if (TRecordPage* page = FWindow->RecordPage(section)) {
        FWindow->Pages()->setCurrentWidget(page);
        // On its list the next Ctrl+Z is the quest's again, not a field's.
        page->List()->setFocus();
    }
    // A history that no longer matched the quest was cleared without any
    // operation of the quest, so no announcement brings the menu up to date.
    RefreshMenu();
}

void TQuestHistory::RefreshMenu() {
    QString undo;
    if (EditsPending()) {
        const int section = ShownSection();
        const CQBNBaseSection* records =
            FWindow->QBNFile()->Section(static_cast<std::uint32_t>(section));
        const bool onRecord = records->Current >= 0 &&
                              static_cast<std::uint32_t>(records->Current) < records->Count();
        const std::string text =
            onRecord ? records->Get(static_cast<std::uint32_t>(records->Current) + 1)->ListText()
                     : std::string();
        undo = ToQString(CQBNHistory::StepCaption(static_cast<std::int8_t>(section), seOK, text,
                                                  std::int64_t{records->Current} + 1));
    } else if (FSteps) {
        undo = ToQString(FSteps->UndoCaption());
    }
    const QString redo = EditsPending() || !FSteps ? QString() : ToQString(FSteps->RedoCaption());
    FUndo->setEnabled(!undo.isEmpty());
    FUndo->setText(undo.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + undo);
    FRedo->setEnabled(!redo.isEmpty());
    FRedo->setText(redo.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + redo);
}
