// Undo and Redo in a quest window inside the real main window, driven as a
// user drives them: page buttons, typed fields, leaving a page, the Edit
// menu's items and shortcuts. The saved files are compared byte for byte with
// files the command-line tool built from JSON.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "CQuestNameBox.h"
#include "THelpViewer.h"
#include "TListBox.h"
#include "TMaskEdit.h"
#include "TModalRunner.h"
#include "TQuestHistory.h"
#include "TQuestWindowCommands.h"
#include "TRecordPage.h"
#include "main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

class QuestHistoryTest : public QObject, private TFrameFixture {
    Q_OBJECT

  private:
    TChildForm* Window = nullptr;

    // The fixture with three NPCs (indexes 258, 259, 260) and no symbol table.
    static QJsonObject Base() { return QuestFiles::WithNPCs(3); }
    static QJsonObject WithNPCs(QJsonObject document, const std::function<void(QJsonArray&)>& f) {
        QJsonArray npcs = document[QStringLiteral("NPCs")].toArray();
        f(npcs);
        document[QStringLiteral("NPCs")] = npcs;
        return document;
    }
    static QJsonObject WithoutNPC(int k) {
        return WithNPCs(Base(), [k](QJsonArray& npcs) { npcs.removeAt(k); });
    }
    // A new NPC takes the Index above the highest, 260.
    static QJsonObject WithDefaultNPCAt(int k) {
        return WithNPCs(Base(), [k](QJsonArray& npcs) {
            npcs.insert(k, QJsonObject{{"Index", 261},
                                       {"Gender", 255},
                                       {"Face", 0},
                                       {"Unknown", 0},
                                       {"Group", 0},
                                       {"Hash", 0},
                                       {"NullBytes", 0},
                                       {"MsgID1", 0},
                                       {"MsgID2", 0}});
        });
    }
    static QJsonObject WithFace(QJsonObject document, int k, int face) {
        return WithNPCs(document, [k, face](QJsonArray& npcs) {
            QJsonObject npc = npcs[k].toObject();
            npc[QStringLiteral("Face")] = face;
            npcs[k] = npc;
        });
    }

    TChildForm* Open() {
        const QString path = PathOf(QStringLiteral("A0A00Y07.qbn"));
        if (!QuestFiles::Import(Base(), path))
            return nullptr;
        return Window = OpenThroughFrame(path);
    }

    TQuestHistory* History() const { return Window->History(); }
    TRecordPage* Shown() const {
        return qobject_cast<TRecordPage*>(Window->Pages()->currentWidget());
    }
    QAction* FileItem(const char* name) const {
        return Window->FileMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Opens the Edit menu from the menu bar and clicks one of its items; false
    // (the test failed) when the menu does not open or close. The clicks open
    // and close it at once, so a short wait is plenty, and a failure (which
    // QTRY reports only after waiting twice as long again) stays quick.
    [[nodiscard]] bool ClickEditItem(QAction* item) {
        [&] {
            QMenuBar* bar = Frame->menuBar();
            QMenu* menu = History()->EditMenu();
            QAction* title = menu->menuAction();
            QVERIFY(bar->actions().contains(title));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 1000);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 1000);
        }();
        return !QTest::currentTestFailed();
    }

    void Enter(int section) {
        TRecordPage* page = Window->RecordPage(section);
        User::ClickTab(Window->Pages(), Window->Pages()->tabText(Window->Pages()->indexOf(page)));
        User::ClickLine(page->List(), 0);
    }

    // One user action, as the rows of the tables spell them; false once the
    // test has failed, so the caller stops at the first wrong step.
    [[nodiscard]] bool Act(const QString& action) {
        if (!QTest::currentTestFailed())
            ActUnchecked(action);
        return !QTest::currentTestFailed();
    }
    void ActUnchecked(const QString& action) {
        const QStringList words = action.split(QLatin1Char(' '));
        const QString& verb = words[0];
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : Window;
        if (verb == QLatin1String("npcs"))
            Enter(4);
        else if (verb == QLatin1String("items"))
            Enter(1);
        else if (verb == QLatin1String("line"))
            User::ClickLine(Shown()->List(), words[1].toInt());
        else if (verb == QLatin1String("insert"))
            QTest::mouseClick(Shown()->InsertButton(), Qt::LeftButton);
        else if (verb == QLatin1String("delete"))
            QTest::mouseClick(Shown()->DeleteButton(), Qt::LeftButton);
        else if (verb == QLatin1String("ok"))
            QTest::mouseClick(Shown()->OKButton(), Qt::LeftButton);
        else if (verb == QLatin1String("face"))
            User::TypeHex(Field<QWidget>(Window, "NPCFaceEdit"), words[1]);
        else if (verb == QLatin1String("number")) {
            User::ClickTab(Window->Pages(), QStringLiteral("Quest Name"));
            QTest::mouseClick(Window->QuestNameBox()->QuestNumberEdit, Qt::LeftButton);
        } else if (verb == QLatin1String("^z"))
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        else if (verb == QLatin1String("^y"))
            QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
        else if (verb == QLatin1String("^Z"))
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else if (verb == QLatin1String("key-delete"))
            QTest::keyClick(focus, Qt::Key_Delete);
        else if (verb == QLatin1String("key-insert"))
            QTest::keyClick(focus, Qt::Key_Insert);
        else if (action == QLatin1String("menu undo"))
            (void)ClickEditItem(History()->UndoItem());
        else if (action == QLatin1String("menu redo"))
            (void)ClickEditItem(History()->RedoItem());
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }

  private slots:
    void init() {
        QVERIFY(StartFrame());
        Window = nullptr;
    }

    void cleanup() { StopFrame(); }

    // The window's Edit menu stands right after its File menu while it is
    // active; both items start disabled.
    void editMenu() {
        QVERIFY(Open());
        const QList<QAction*> bar = Frame->menuBar()->actions();
        QVERIFY(bar.size() > 2);
        QCOMPARE(bar[0]->menu(), Window->FileMenu());
        QCOMPARE(bar[1]->menu(), History()->EditMenu());
        QCOMPARE(History()->EditMenu()->title(), QStringLiteral("&Edit"));
        // Undo and Redo first; the window's other edit commands follow them.
        QCOMPARE(History()->EditMenu()->actions().mid(0, 2),
                 (QList<QAction*>{History()->UndoItem(), History()->RedoItem()}));
        QCOMPARE(History()->UndoItem()->text(), QStringLiteral("&Undo"));
        QCOMPARE(History()->UndoItem()->shortcut().toString(), QStringLiteral("Ctrl+Z"));
        QCOMPARE(History()->RedoItem()->text(), QStringLiteral("&Redo"));
        QCOMPARE(History()->RedoItem()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        QVERIFY(!History()->UndoItem()->isEnabled());
        QVERIFY(!History()->RedoItem()->isEnabled());
        // F1 on the open menu gives the quest window's page, which covers it.
        QMenuBar* menuBar = Frame->menuBar();
        QMenu* menu = History()->EditMenu();
        QTest::mouseClick(menuBar, Qt::LeftButton, {},
                          menuBar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(CurrentHelpContext(), 200);
        menu->hide();
        // The design's own shortcuts are untouched.
        QCOMPARE(FileItem("MenuItemExit")->shortcut().toString(), QStringLiteral("Ctrl+X"));
        QCOMPARE(FileItem("MenuItemSaveAs")->shortcut().toString(), QStringLiteral("Ctrl+S"));
        QCOMPARE(FileItem("MenuItemSave")->shortcut().toString(), QStringLiteral("Ctrl+Q"));
    }

    // Sequences of user actions: the menu, the page on show with its line
    // and record, "Modified", and the saved file.
    void sequences_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("face"); // NPCFaceEdit on the NPCs page
        QTest::addColumn<QJsonObject>("saved");

        QTest::newRow("delete") << QStringList{"npcs", "line 2", "delete"}
                                << "&Undo Delete NPCs: NPC #260 (line 3)"
                                << "&Redo" << true << 4 << 1 << "03" << WithoutNPC(2);
        QTest::newRow("delete, Ctrl+Z")
            << QStringList{"npcs", "line 2", "delete", "^z"} << "&Undo"
            << "&Redo Delete NPCs: NPC #260 (line 3)" << false << 4 << 2 << "03" << Base();
        QTest::newRow("delete, Ctrl+Z, Ctrl+Y")
            << QStringList{"npcs", "line 2", "delete", "^z", "^y"}
            << "&Undo Delete NPCs: NPC #260 (line 3)"
            << "&Redo" << true << 4 << 1 << "03" << WithoutNPC(2);
        QTest::newRow("delete, Ctrl+Z, Ctrl+Shift+Z")
            << QStringList{"npcs", "line 2", "delete", "^z", "^Z"}
            << "&Undo Delete NPCs: NPC #260 (line 3)"
            << "&Redo" << true << 4 << 1 << "03" << WithoutNPC(2);
        // Undo and Redo leave the focus in the page's list: its keys act there.
        QTest::newRow("delete, Ctrl+Z, Delete key")
            << QStringList{"npcs", "line 2", "delete", "^z", "key-delete"}
            << "&Undo Delete NPCs: NPC #260 (line 3)"
            << "&Redo" << true << 4 << 1 << "03" << WithoutNPC(2);
        QTest::newRow("insert, menu Undo, menu Redo, Insert key")
            << QStringList{"npcs", "line 1", "insert", "menu undo", "menu redo", "key-insert"}
            << "&Undo Insert NPCs: NPC #262 (line 2)"
            << "&Redo" << true << 4 << 1 << "00"
            << WithNPCs(WithDefaultNPCAt(1), [](QJsonArray& npcs) {
                   QJsonObject again = npcs[1].toObject();
                   again[QStringLiteral("Index")] = 262;
                   npcs.insert(1, again);
               });
        QTest::newRow("insert, menu Undo")
            << QStringList{"npcs", "line 1", "insert", "menu undo"} << "&Undo"
            << "&Redo Insert NPCs: NPC #261 (line 2)" << false << 4 << 1 << "03" << Base();
        QTest::newRow("insert, menu Undo, menu Redo")
            << QStringList{"npcs", "line 1", "insert", "menu undo", "menu redo"}
            << "&Undo Insert NPCs: NPC #261 (line 2)"
            << "&Redo" << true << 4 << 1 << "00" << WithDefaultNPCAt(1);
        QTest::newRow("OK with a changed field, Ctrl+Z")
            << QStringList{"npcs", "line 1", "face 7F", "ok", "^z"} << "&Undo"
            << "&Redo OK on NPCs: NPC #259 (line 2)" << false << 4 << 1 << "03" << Base();
        QTest::newRow("OK with a changed field, Ctrl+Z, Ctrl+Y")
            << QStringList{"npcs", "line 1", "face 7F", "ok", "^z", "^y"}
            << "&Undo OK on NPCs: NPC #259 (line 2)"
            << "&Redo" << true << 4 << 1 << "7F" << WithFace(Base(), 1, 0x7F);
        QTest::newRow("OK on <new>, Ctrl+Z")
            << QStringList{"npcs", "line 3", "face 7F", "ok", "^z"} << "&Undo"
            << "&Redo OK on NPCs: NPC #261 (line 4)" << false << 4 << 3 << "00" << Base();
        QTest::newRow("auto-save on leaving the page, Ctrl+Z from the next page")
            << QStringList{"npcs", "line 1", "face 7F", "items", "^z"} << "&Undo"
            << "&Redo Auto-save on NPCs: NPC #259 (line 2)" << false << 4 << 1 << "03" << Base();
        QTest::newRow("auto-save on another line, menu Undo")
            << QStringList{"npcs", "line 1", "face 7F", "line 2", "menu undo"} << "&Undo"
            << "&Redo Auto-save on NPCs: NPC #259 (line 2)" << false << 4 << 1 << "03" << Base();
        QTest::newRow("two steps, both undone, one redone")
            << QStringList{"npcs", "delete", "insert", "^z", "^z", "^y"}
            << "&Undo Delete NPCs: NPC #258 (line 1)"
            << "&Redo Insert NPCs: NPC #261 (line 1)" << true << 4 << 0 << "03" << WithoutNPC(0);
        QTest::newRow("a new step drops the undone ones")
            << QStringList{"npcs", "delete", "^z", "line 2", "insert"}
            << "&Undo Insert NPCs: NPC #261 (line 3)"
            << "&Redo" << true << 4 << 2 << "00" << WithDefaultNPCAt(2);
        // Typed but not confirmed: Undo names the confirmation it will take
        // back; saving writes what was confirmed.
        QTest::newRow("typed, not confirmed")
            << QStringList{"npcs", "delete", "face 7F"} << "&Undo OK on NPCs: NPC #259 (line 1)"
            << "&Redo" << true << 4 << 0 << "7F" << WithoutNPC(0);
        QTest::newRow("typed, menu Undo takes the typing back")
            << QStringList{"npcs", "line 1", "face 7F", "menu undo"} << "&Undo"
            << "&Redo OK on NPCs: NPC #259 (line 2)" << false << 4 << 1 << "03" << Base();
        QTest::newRow("typed, menu Undo, menu Redo brings it back")
            << QStringList{"npcs", "line 1", "face 7F", "menu undo", "menu redo"}
            << "&Undo OK on NPCs: NPC #259 (line 2)"
            << "&Redo" << true << 4 << 1 << "7F" << WithFace(Base(), 1, 0x7F);
        QTest::newRow("typed after an undo holds Redo back")
            << QStringList{"npcs", "delete", "^z", "face 7F"}
            << "&Undo OK on NPCs: NPC #258 (line 1)"
            << "&Redo" << false << 4 << 0 << "7F" << Base();
        // With the cursor in the field typed into: the typing is the step.
        QTest::newRow("Ctrl+Z in a field")
            << QStringList{"npcs", "delete", "face 7F", "^z"}
            << "&Undo Delete NPCs: NPC #258 (line 1)"
            << "&Redo OK on NPCs: NPC #259 (line 1)" << true << 4 << 0 << "03" << WithoutNPC(0);
        QTest::newRow("Ctrl+Z in a field, twice")
            << QStringList{"npcs", "delete", "face 7F", "^z", "^z"} << "&Undo"
            << "&Redo Delete NPCs: NPC #258 (line 1)" << false << 4 << 0 << "03" << Base();
        QTest::newRow("Ctrl+Z in a field, Ctrl+Y")
            << QStringList{"npcs", "face 7F", "^z", "^y"} << "&Undo OK on NPCs: NPC #258 (line 1)"
            << "&Redo" << true << 4 << 0 << "7F" << WithFace(Base(), 0, 0x7F);
        QTest::newRow("Ctrl+Y waits for typing to be confirmed")
            << QStringList{"npcs", "face 7F", "^z", "face 44", "^y"}
            << "&Undo OK on NPCs: NPC #258 (line 1)"
            << "&Redo" << false << 4 << 0 << "44" << Base();
        QTest::newRow("undo from the quest number's field")
            << QStringList{"npcs", "line 2", "delete", "number", "^z"} << "&Undo"
            << "&Redo Delete NPCs: NPC #260 (line 3)" << false << 4 << 2 << "03" << Base();
        QTest::newRow("undo from another page shows the step's page")
            << QStringList{"npcs", "line 2", "delete", "items", "^z"} << "&Undo"
            << "&Redo Delete NPCs: NPC #260 (line 3)" << false << 4 << 2 << "03" << Base();
    }
    void sequences() {
        QFETCH(QStringList, actions);
        QFETCH(QString, undo);
        QFETCH(QString, redo);
        QFETCH(bool, modified);
        QFETCH(int, section);
        QFETCH(int, line);
        QFETCH(QString, face);
        QFETCH(QJsonObject, saved);
        QVERIFY(Open());
        bool tookStep = false;
        for (const QString& action : actions) {
            const bool undo = action == QLatin1String("^z") || action == QLatin1String("menu undo");
            const bool redo = action == QLatin1String("^y") || action == QLatin1String("^Z") ||
                              action == QLatin1String("menu redo");
            tookStep = (undo && History()->UndoItem()->isEnabled()) ||
                       (redo && History()->RedoItem()->isEnabled());
            QVERIFY2(Act(action), qPrintable(QStringLiteral("at ") + action));
        }
        // A step taken leaves the focus in its page's list.
        if (tookStep)
            QCOMPARE(QApplication::focusWidget(), Shown()->List());
        QCOMPARE(History()->UndoItem()->text(), undo);
        QCOMPARE(History()->UndoItem()->isEnabled(), undo != QLatin1String("&Undo"));
        QCOMPARE(History()->RedoItem()->text(), redo);
        QCOMPARE(History()->RedoItem()->isEnabled(), redo != QLatin1String("&Redo"));
        QCOMPARE(Window->Modified(), modified);
        QCOMPARE(Frame->StatusPanelText(0), modified ? QStringLiteral("Modified") : QString());
        QCOMPARE(Shown(), Window->RecordPage(section));
        QCOMPARE(Shown()->List()->SelectedLine(), line);
        QCOMPARE(User::HexText(Field<QWidget>(Window, "NPCFaceEdit")), face);
        QVERIFY(Boxes->Shown.empty());

        FileItem("MenuItemSave")->trigger();
        QCOMPARE(QuestFiles::Read(PathOf(QStringLiteral("A0A00Y07.qbn"))), Expected(saved));
        QVERIFY(!Window->Modified());
    }

    // After a save the history is clean: going back to that state clears
    // "Modified", leaving it sets it, and closing asks only when it is set.
    void cleanPointAfterSave() {
        QVERIFY(Open());
        for (const char* action : {"npcs", "delete", "line 1", "delete"})
            QVERIFY(Act(QString::fromLatin1(action)));
        FileItem("MenuItemSave")->trigger();
        QVERIFY(!Window->Modified());
        QCOMPARE(History()->UndoItem()->text(),
                 QStringLiteral("&Undo Delete NPCs: NPC #260 (line 2)"));

        QVERIFY(Act(QStringLiteral("^z")));
        QVERIFY(Window->Modified());
        QCOMPARE(Frame->StatusPanelText(0), QStringLiteral("Modified"));
        QVERIFY(Act(QStringLiteral("^z")));
        QVERIFY(Window->Modified());
        QVERIFY(Act(QStringLiteral("^y")));
        QVERIFY(Act(QStringLiteral("^y")));
        QVERIFY(!Window->Modified());
        QCOMPARE(Frame->StatusPanelText(0), QString());
        QCOMPARE(QuestFiles::Read(PathOf(QStringLiteral("A0A00Y07.qbn"))),
                 Expected(WithNPCs(Base(), [](QJsonArray& npcs) {
                     npcs.removeAt(0);
                     npcs.removeAt(1);
                 })));

        // Back at the saved state: the window closes without a question.
        FileItem("MenuItemClose")->trigger();
        QTRY_VERIFY(Frame->QuestWindows().isEmpty());
        QVERIFY(Boxes->Shown.empty());
    }

    // A history cleared because the records changed behind its back still
    // knows the saved state: a quest back at its saved records is not
    // "Modified", and closing it asks nothing.
    void clearedHistoryKeepsTheSavedState() {
        QVERIFY(Open());
        QVERIFY(Act(QStringLiteral("npcs")));
        QVERIFY(Act(QStringLiteral("insert")));
        QVERIFY(Window->Modified());
        // Straight through the list, which announces nothing: the inserted NPC.
        Window->QBNFile()->Section(4)->Remove(1);
        QVERIFY(Act(QStringLiteral("^z")));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QVERIFY2(Boxes->Shown[0].Text.find("undo history") != std::string::npos,
                 Boxes->Shown[0].Text.c_str());
        QVERIFY(!History()->UndoItem()->isEnabled());
        QVERIFY(!Window->Modified());
        QCOMPARE(Frame->StatusPanelText(0), QString());
        FileItem("MenuItemClose")->trigger();
        QTRY_VERIFY(Frame->QuestWindows().isEmpty());
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
    }

    // Away from the saved state, closing asks, on the quest as it now is.
    void closingAfterUndoAsks() {
        QVERIFY(Open());
        QVERIFY(Act(QStringLiteral("npcs")));
        QVERIFY(Act(QStringLiteral("delete")));
        FileItem("MenuItemSave")->trigger();
        QVERIFY(Act(QStringLiteral("^z")));
        Boxes->Answers = {TMsgResult::Cancel};
        FileItem("MenuItemClose")->trigger();
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Confirm Close"));
        QCOMPARE(Frame->QuestWindows().size(), 1);
    }

    // Each window has a history of its own, and the menu bar shows the
    // active window's Edit menu.
    void historyPerWindow() {
        QVERIFY(Open());
        TChildForm* first = Window;
        QVERIFY(Act(QStringLiteral("npcs")));
        QVERIFY(Act(QStringLiteral("delete")));
        Frame->MenuItemNew()->trigger();
        auto* second = qobject_cast<TChildForm*>(Frame->ActiveQuestWindow());
        QVERIFY(second && second != first);
        QCOMPARE(Frame->menuBar()->actions()[1]->menu(), second->History()->EditMenu());
        QVERIFY(!second->History()->UndoItem()->isEnabled());
        QVERIFY(first->History()->UndoItem()->isEnabled());
    }
};

LANTERN_GUI_TEST_MAIN(QuestHistoryTest)
#include "QuestHistoryTest.moc"
