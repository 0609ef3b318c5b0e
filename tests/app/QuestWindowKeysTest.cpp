// The keys of the frame and its quest windows, pressed in the real frame as a
// user presses them: every menu shortcut and menu letter, every label letter
// of every page, Enter and Escape in the fields, the page keys, the tool
// windows' Escape, F1 per page; and the sizes windows open at. The suite's
// main fails any test during which Qt reports a key bound twice.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQuestNameBox.h"
#include "FHashForm.h"
#include "FUpdateForm.h"
#include "QuestFileOpening.h"
#include "TFramePlacement.h"
#include "THelpViewer.h"
#include "TIniFile.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TQtFileDialog.h"
#include "TQuestHistory.h"
#include "TQuestWindowCommands.h"
#include "TRecordPage.h"
#include "TUsedByList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

#include <memory>

namespace {

// The sections with a record page: Items 1, NPCs 4, Locations 5, Length 7, Mobs 8, Codes 9 and
// Flags 10. RecordPage takes these numbers, which are not tab positions.
constexpr int Sections[] = {1, 4, 5, 7, 8, 9, 10};

// Paths go to the dialogs and the ini classes as std::string in the file system's encoding, the
// same way OpenThroughFrame encodes them.
std::string S(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Presses keys where the focus is, as the keyboard does.
void Press(QKeyCombination keys) {
    // The focus is looked up at the moment of the press, so two presses in a row can reach
    // different widgets when the first one moves the focus. That is what lets the tests see where
    // a command left the user.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    // A failure here returns from Press alone: the test is marked failed, but its next lines still
    // run.
    QVERIFY2(target, "nothing has the focus");
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
}

// Deferred deletes are sent by name because processEvents, called outside a running event loop,
// leaves them waiting. Without the last line a window closed with deleteLater would still exist
// and the QPointer checks after a close would fail.
void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Controls made of several widgets hold the focus in a child, so a descendant counts as well as
// the target itself. No focus at all gives false; target must not be null.
bool Within(const QWidget* focus, const QWidget* target) {
    return focus && (focus == target || target->isAncestorOf(focus));
}

} // namespace

// QTest runs init and cleanup around each data row, so a row gets a new temporary folder, frame
// and set of recorded boxes, and nothing carries over from the row before. The tests open windows
// through OpenWindows, move between pages with ShowPage, and send keys with Press to whatever has
// the focus.
class QuestWindowKeysTest : public QObject, private TFrameFixture {
    Q_OBJECT

    int FHashRuns = 0;
    int FUpdateRuns = 0;

    // The fixture quest, its first Code's first sub-record pointing at the
    // NPC, so "Go to" and "Used by" have a reference to follow.
    QString PutFixture(const QString& name) {
        // The JSON is unpacked level by level, down to one sub-record, because each step yields a
        // copy; the lines after the change put the copies back from the inside out. Leaving one
        // out would lose the change without an error.
        QJsonObject document = QuestFiles::Fixture();
        QJsonArray codes = document[QStringLiteral("Codes")].toArray();
        QJsonObject code = codes[0].toObject();
        QJsonArray subs = code[QStringLiteral("SubRecords")].toArray();
        QJsonObject sub = subs[0].toObject();
        // The kind sits in the high byte: 3 * 256 = 0x300. The record itself is named by
        // SectIndex.
        sub[QStringLiteral("SectNumber")] = 0x300; // NPCs
        sub[QStringLiteral("SectIndex")] = 258;
        subs[0] = sub;
        code[QStringLiteral("SubRecords")] = subs;
        codes[0] = code;
        document[QStringLiteral("Codes")] = codes;
        const QString path = PathOf(name);
        // An empty string tells the caller that the import failed.
        return QuestFiles::Import(document, path) ? path : QString();
    }

    // Opens the fixture in count quest windows; the last is active.
    TChildForm* OpenWindows(int count) {
        // Stays null for a count of 0, which callers use to tell the bare frame from one with
        // quest windows.
        TChildForm* last = nullptr;
        // One import, copies for the other windows: each tool process is slow
        // under an emulator on a loaded machine.
        const QString first = PutFixture(QStringLiteral("A0A00Y01.qbn"));
        // The windows load A0A00Y01.qbn, A0A00Y02.qbn and so on, so the last window's number
        // equals count. The name pattern has room for one digit, that is for counts up to 9.
        for (int k = 1; k <= count; ++k) {
            QString path = first;
            if (k > 1) {
                path = PathOf(QStringLiteral("A0A00Y0%1.qbn").arg(k));
                QFile::copy(first, path);
            }
            // Queued before the trigger, because the open command takes its answer while trigger
            // is still running.
            Dialogs->Answers.push_back(S(path));
            Frame->MenuItemLoad()->trigger();
            last = qobject_cast<TChildForm*>(Frame->ActiveQuestWindow());
        }
        // The open dialogs' answers are used up; the symbol table's warning
        // is not what these tests look at.
        Dialogs->Asked.clear();
        Boxes->Shown.clear();
        return last;
    }

    static TChildForm* Active(TMainForm& frame) {
        return qobject_cast<TChildForm*>(frame.ActiveQuestWindow());
    }

    // Shows page section of window by a click on its tab.
    static void ShowPage(TChildForm* window, int section) {
        // The section number is turned into a tab position by way of the page widget: section 4 is
        // not the fourth tab. The caption found there is then what ClickTab searches for.
        const int index = window->Pages()->indexOf(window->RecordPage(section));
        User::ClickTab(window->Pages(), window->Pages()->tabText(index));
        // The click may leave posted events behind; they are delivered here so that the caller can
        // check the focus at once.
        Flush();
    }

  private slots:
    void init() {
        FHashRuns = FUpdateRuns = 0;
        // The open command and the two counted ones are installed through StartFrame's hook, which
        // runs before the frame is shown. A failure here makes QTest skip the test function, while
        // cleanup still runs.
        QVERIFY(StartFrame([this](TMainForm& frame) {
            InstallQuestFileOpening(frame);
            // A counter in place of the real tool window lets Ctrl+H be checked by how often it
            // ran, with no window left to take the focus away.
            frame.SetCommand(TFrameCommand::ComputeHash, [this] { ++FHashRuns; });
            frame.SetCommand(TFrameCommand::UpdateHashDatabase, [this] { ++FUpdateRuns; });
        }));
        // Whatever the start itself recorded is dropped, so a test finds its own boxes and titles
        // in the lists.
        Runner->Titles.clear();
        Boxes->Shown.clear();
    }
    void cleanup() { StopFrame(); }

    // ---- Ctrl+W

    void ctrlWClosesTheActiveWindow_data() {
        QTest::addColumn<int>("windows");
        QTest::newRow("one window") << 1;
        QTest::newRow("three windows") << 3;
    }
    void ctrlWClosesTheActiveWindow() {
        QFETCH(int, windows);
        OpenWindows(windows);
        // The digit typed below is an edit not stored: the close asks.
        Boxes->DefaultAnswer = TMsgResult::No;
        // With three windows the rounds run with left at 3, 2 and 1 and must leave 2, 1 and 0
        // windows. The keys are pressed once a round, so a shortcut that works for the first
        // window alone is caught.
        for (int left = windows; left > 0; --left) {
            // QPointer turns null when the window is destroyed, so the check after Flush tells a
            // closed window from a merely hidden one.
            QPointer<TChildForm> active = Active(*Frame);
            QVERIFY(active);
            // From a field of a record page, as from anywhere in the window.
            ShowPage(active, 4);
            User::TypeHex(Field<QWidget>(active, "NPCFaceEdit"), QStringLiteral("7"));
            Press(Qt::CTRL | Qt::Key_W);
            Flush();
            QVERIFY2(active.isNull(), "Ctrl+W closed no window");
            QCOMPARE(Boxes->Shown.back().Caption, std::string("Confirm Close"));
            QCOMPARE(Windows().size(), left - 1);
            // The next round presses its keys in the window that took over, so there has to be one
            // while windows remain.
            if (left > 1)
                QVERIFY(Active(*Frame));
        }
        // Ctrl+F4 stays the system menu's, a second way to close.
        OpenWindows(1);
        QPointer<TChildForm> last = Active(*Frame);
        Press(Qt::CTRL | Qt::Key_F4);
        Flush();
        QVERIFY(last.isNull());
    }

    // ---- every menu shortcut, twice in a row, with 0, 1 and 3 windows

    void everyMenuShortcutDoesItsCommand_data() {
        // 45 rows: 8 frame commands without a window, 17 quest commands with one and with three
        // windows, and Ctrl+X for each of the three window counts.
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("command");
        const char* const frameCommands[] = {"Ctrl+N", "Ctrl+O", "Ctrl+H", "Ctrl+T",
                                             "Alt+F",  "Alt+T",  "Alt+W",  "Alt+H"};
        const char* const questCommands[] = {
            "Ctrl+N", "Ctrl+O", "Ctrl+Q", "Ctrl+S",       "Ctrl+W",   "Ctrl+H",
            "Ctrl+T", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Alt+E",    "Alt+T",
            "Alt+W",  "Alt+H",  "F1",     "Ctrl+PgDown",  "Ctrl+PgUp"};
        for (const char* command : frameCommands)
            QTest::addRow("no window, %s", command) << 0 << QString::fromLatin1(command);
        for (int windows : {1, 3})
            for (const char* command : questCommands)
                QTest::addRow("%d window(s), %s", windows, command)
                    << windows << QString::fromLatin1(command);
        for (int windows : {0, 1, 3})
            QTest::addRow("%d window(s), Ctrl+X", windows) << windows << QStringLiteral("Ctrl+X");
    }
    void everyMenuShortcutDoesItsCommand() {
        QFETCH(int, windows);
        QFETCH(QString, command);
        const QKeySequence keys = QKeySequence::fromString(command);
        // The test presses keys[0] and nothing more, so a command text that does not parse to
        // exactly one chord must fail here instead of testing another key.
        QCOMPARE(keys.count(), 1);
        TChildForm* window = OpenWindows(windows);
        if (window && command == QLatin1String("Ctrl+X")) {
            // Not in a text field, where Ctrl+X cuts.
            window->Pages()->tabBar()->setFocus(Qt::TabFocusReason);
        } else if (window) {
            // The quest name box has the focus: outside the record pages.
            window->Pages()->setCurrentIndex(0);
            // The focus starts at a known place, and the loop below brings it back there after
            // commands that move it. The result then depends on the command and not on where the
            // row before it stopped.
            window->QuestNameBox()->setFocus();
            QVERIFY(Within(QApplication::focusWidget(), window->QuestNameBox()));
        } else {
            Frame->MdiArea()->setFocus();
        }
        QMenuBar* bar = Frame->menuBar();
        const auto menuOf = [&](const QString& title) -> QMenu* {
            for (QAction* action : bar->actions())
                if (action->menu() && action->text() == title)
                    return action->menu();
            return nullptr;
        };

        // The second press shows that the first left the shortcut usable: no menu still open, no
        // focus lost. The values to compare with are taken again in each round, so Ctrl+N with one
        // window expects 2 windows and then 3.
        for (int press = 1; press <= 2; ++press) {
            const QString row = QStringLiteral("press %1").arg(press);
            const int before = int(Windows().size());
            const std::size_t asked = Dialogs->Asked.size();
            const int hashRuns = FHashRuns;
            TChildForm* active = Active(*Frame);
            const int page = active ? active->Pages()->currentIndex() : -1;
            // Made anew for each press, so the count starts at 0.
            QSignalSpy closed(Frame.get(), &TMainForm::FrameClosed);

            // These commands need a step to work on, so they make one in each round, press their
            // key themselves and skip the common press below.
            if (command.startsWith(QLatin1String("Ctrl+Z")) || command == QLatin1String("Ctrl+Y") ||
                command == QLatin1String("Ctrl+Shift+Z")) {
                // A step to take back and do again: an inserted Flag record.
                ShowPage(active, 10);
                const auto records = [&] {
                    return active->RecordPage(10)->List()->model()->rowCount();
                };
                // This counts records and hides the window count of the same name outside. From 2
                // records, Insert gives 3. Ctrl+Z must then return to 2; for Redo, Ctrl+Z is
                // pressed first to get 2, and the tested key must bring 3 back.
                const int before = records();
                Press(Qt::Key_Insert);
                QCOMPARE(records(), before + 1);
                const bool redo = command != QLatin1String("Ctrl+Z");
                if (redo) {
                    Press(Qt::CTRL | Qt::Key_Z);
                    QCOMPARE(records(), before);
                }
                // From the quest name page: the step shows its page again.
                active->Pages()->setCurrentIndex(0);
                Press(keys[0]);
                Flush();
                QVERIFY2(records() == (redo ? before + 1 : before), qPrintable(row));
                QCOMPARE(active->Pages()->currentWidget(), active->RecordPage(10));
                QCOMPARE(QApplication::focusWidget(), active->RecordPage(10)->List());
                continue;
            }
            if (command == QLatin1String("Ctrl+Q")) {
                // Something to save.
                ShowPage(active, 10);
                Press(Qt::Key_Insert);
                QVERIFY(active->Modified());
            }

            Press(keys[0]);
            Flush();
            // The last box is looked at only when there is one; back() on an empty list is
            // undefined.
            QVERIFY(!Boxes->Shown.size() || Boxes->Shown.back().Caption != "Lantern 95");
            if (command == QLatin1String("Ctrl+N")) {
                QCOMPARE(int(Windows().size()), before + 1);
                // The title is the same after both presses: a second new quest does not get a
                // number of its own.
                QCOMPARE(Active(*Frame)->windowTitle(), QStringLiteral("A0A00Y00"));
            } else if (command == QLatin1String("Ctrl+O")) {
                QCOMPARE(Dialogs->Asked.size(), asked + 1);
                QVERIFY(!Dialogs->Asked.back().Save);
            } else if (command == QLatin1String("Ctrl+Q")) {
                // Under its name, without a dialog.
                QCOMPARE(Dialogs->Asked.size(), asked);
                QVERIFY(!active->Modified());
                QCOMPARE(Frame->StatusPanelText(0), QString());
            } else if (command == QLatin1String("Ctrl+S")) {
                QCOMPARE(Dialogs->Asked.size(), asked + 1);
                QVERIFY(Dialogs->Asked.back().Save);
                // The active window is the last one opened, so its file number equals the window
                // count: with three windows the dialog must propose A0A00Y03.qbn.
                QCOMPARE(Dialogs->Asked.back().Proposed,
                         S(PathOf(QStringLiteral("A0A00Y0%1.qbn").arg(windows))));
            } else if (command == QLatin1String("Ctrl+W")) {
                QCOMPARE(int(Windows().size()), before - 1);
                // With one window nothing is left for a second press. With three, the window that
                // became active gets the focus in its name box before the next round.
                if (Windows().isEmpty())
                    break;
                Active(*Frame)->QuestNameBox()->setFocus();
            } else if (command == QLatin1String("Ctrl+H")) {
                QCOMPARE(FHashRuns, hashRuns + 1);
            } else if (command == QLatin1String("Ctrl+T")) {
                // Creation order does not change when another window is activated, so k matches
                // the column the window is tiled into.
                const QList<QMdiSubWindow*> subs =
                    Frame->MdiArea()->subWindowList(QMdiArea::CreationOrder);
                const int width = Frame->MdiArea()->viewport()->width();
                for (int k = 0; k < subs.size(); ++k) {
                    // Integer division sets the columns: three windows in a width of 1000 start at
                    // 0, 333 and 666.
                    QCOMPARE(subs[k]->x(), width * k / int(subs.size()));
                    QCOMPARE(subs[k]->y(), 0);
                }
            } else if (command.startsWith(QLatin1String("Alt+"))) {
                const QString letter = command.mid(4);
                QMenu* expected = nullptr;
                // The menu is searched at the moment of the press, by comparing the letter marked
                // in its title: "&Tools" yields Alt+T, which must equal the keys pressed.
                for (QAction* action : bar->actions())
                    if (action->menu() && QKeySequence::mnemonic(action->text()) == keys)
                        expected = action->menu();
                QVERIFY2(expected, qPrintable(letter));
                // The popup may open and close with a delay, so both states are waited for instead
                // of read once.
                QTRY_COMPARE(QApplication::activePopupWidget(), expected);
                QTest::keyClick(expected, Qt::Key_Escape);
                QTRY_VERIFY(!QApplication::activePopupWidget());
                // Escape leaves the menu bar's keyboard mode as well.
                if (QApplication::focusWidget() == bar)
                    QTest::keyClick(bar, Qt::Key_Escape);
                // The menu has taken the focus, so it is put back where the first press found it;
                // otherwise the second press would start from a different place.
                if (window)
                    Active(*Frame)->QuestNameBox()->setFocus();
                else
                    Frame->MdiArea()->setFocus();
                QVERIFY(menuOf(expected->title()));
            } else if (command == QLatin1String("F1")) {
                QVERIFY(Frame->HelpViewer().isVisible());
                // 201 is the context of the quest name page, where the focus was set above.
                QCOMPARE(Frame->HelpViewer().CurrentContext(), 201);
                // The viewer is closed and the frame made active again, or the second F1 would go
                // to the viewer instead of the quest window.
                Frame->HelpViewer().close();
                QApplication::setActiveWindow(Frame.get());
                Active(*Frame)->QuestNameBox()->setFocus();
            } else if (command == QLatin1String("Ctrl+PgDown")) {
                // Both presses go forward from page 0, to 1 and then 2. These are record pages,
                // which the cast below relies on.
                QCOMPARE(active->Pages()->currentIndex(), page + 1);
                QCOMPARE(QApplication::focusWidget(),
                         static_cast<TRecordPage*>(active->Pages()->currentWidget())->List());
            } else if (command == QLatin1String("Ctrl+PgUp")) {
                const int count = active->Pages()->count();
                // Adding count before the remainder keeps the result from going negative at the
                // first page: with 8 pages, page 0 gives (0 - 1 + 8) % 8 = 7.
                QCOMPARE(active->Pages()->currentIndex(), (page - 1 + count) % count);
                QVERIFY(Within(QApplication::focusWidget(), active->Pages()->currentWidget()));
            } else if (command == QLatin1String("Ctrl+X")) {
                // The frame reports its close once and takes the quest windows with it, so there
                // is no second press.
                QTRY_COMPARE(closed.count(), 1);
                QVERIFY(Windows().isEmpty());
                break;
            } else {
                // A command added to the table without a branch here fails instead of passing
                // unchecked.
                QFAIL(qPrintable(command));
            }
        }
    }

    // ---- label letters

    // Every label letter of every page, twice in a row, from the page's list:
    // each press puts the focus into the label's field, never into a menu,
    // and types nothing.
    void everyLabelLetterOfEveryPage_data() {
        QTest::addColumn<int>("windows");
        QTest::newRow("one window") << 1;
        QTest::newRow("three windows") << 3;
    }
    void everyLabelLetterOfEveryPage() {
        QFETCH(int, windows);
        TChildForm* window = OpenWindows(windows);
        // Counts the labels tried, so that the loops cannot pass by finding next to nothing.
        int letters = 0;
        for (int section : Sections) {
            TRecordPage* page = window->RecordPage(section);
            ShowPage(window, section);
            QCOMPARE(QApplication::focusWidget(), page->List());
            QList<QLabel*> labels;
            // A letter without a buddy has no field to lead to, so such labels are left out.
            for (QLabel* label : page->findChildren<QLabel*>())
                if (!QKeySequence::mnemonic(label->text()).isEmpty() && label->buddy())
                    labels << label;
            for (QLabel* label : labels) {
                const QKeySequence keys = QKeySequence::mnemonic(label->text());
                // Labels of one page that share a letter take turns.
                QList<QLabel*> sharing;
                // The list includes the label itself, so a letter used once gives a list of one,
                // and the remainder below is always defined.
                for (QLabel* other : labels)
                    if (QKeySequence::mnemonic(other->text()) == keys)
                        sharing << other;
                ++letters;
                const QString name = page->objectName() + QLatin1Char(' ') + label->text();
                // Back to the list before each label: the turns among labels sharing a letter are
                // counted from there, starting with the first of them.
                page->List()->setFocus();
                const qsizetype at = sharing.indexOf(label);
                // Presses run one past the label's own turn. With a letter of its own, a label is
                // expected twice in a row. With two sharing, the second one (at = 1) takes three
                // presses, which must reach the first, the second and the first again.
                for (qsizetype press = 0; press <= at + 1; ++press) {
                    QLabel* expected = sharing[press % sharing.size()];
                    // Null for a buddy that is not a plain line edit; the text comparison is then
                    // skipped, and the focus is still checked.
                    const auto* edit = qobject_cast<QLineEdit*>(expected->buddy());
                    const QString before = edit ? edit->text() : QString();
                    Press(keys[0]);
                    QVERIFY2(!QApplication::activePopupWidget(), qPrintable(name));
                    QVERIFY2(Within(QApplication::focusWidget(), expected->buddy()),
                             qPrintable(name + QStringLiteral(", press %1").arg(press + 1)));
                    // The letter must move the focus without landing in the field as text.
                    if (edit)
                        QCOMPARE(edit->text(), before);
                }
            }
            // Moving through the fields alone must not count as an edit of the record.
            QVERIFY(!page->Changed);
        }
        QVERIFY(letters > 40);
        QVERIFY(!window->Modified());
        // From inside a page the menus are still a press and release of Alt
        // away: the menu bar takes the keys, Right and Down open "&Edit".
        window->RecordPage(1)->List()->setFocus();
        ShowPage(window, 1);
        // keyClick sends both press and release; Alt alone gives the menu bar the focus on
        // release.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
        QTRY_COMPARE(QApplication::focusWidget(), Frame->menuBar());
        QTest::keyClick(Frame->menuBar(), Qt::Key_Right);
        QTest::keyClick(Frame->menuBar(), Qt::Key_Down);
        // The popup is compared with the window's own Edit menu, so a different menu opening under
        // the same keys would be noticed.
        QTRY_COMPARE(QApplication::activePopupWidget(), window->History()->EditMenu());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(Frame->menuBar(), Qt::Key_Escape);
    }

    // Outside the record pages the menus have their letters: on the tabs of a
    // page whose labels use T and H, on the Codes page, whose labels have none.
    void menuLettersOutsideTheRecordPages_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("tabs, Alt+T") << "tabs" << int(Qt::Key_T) << "&Tools";
        QTest::newRow("tabs, Alt+H") << "tabs" << int(Qt::Key_H) << "&Help";
        QTest::newRow("Codes, Alt+T") << "codes" << int(Qt::Key_T) << "&Tools";
        QTest::newRow("Codes, Alt+W") << "codes" << int(Qt::Key_W) << "&Windows";
    }
    void menuLettersOutsideTheRecordPages() {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(QString, menu);
        TChildForm* window = OpenWindows(2);
        // The "tabs" rows use the Items page, section 1, with the focus moved out of its fields to
        // the tab bar; the Codes rows keep the focus in the page's list, where ShowPage leaves it.
        ShowPage(window, where == QLatin1String("codes") ? 9 : 1);
        if (where == QLatin1String("tabs"))
            window->Pages()->tabBar()->setFocus(Qt::TabFocusReason);
        for (int press = 1; press <= 2; ++press) {
            Press(Qt::ALT | static_cast<Qt::Key>(key));
            QWidget* popup = QApplication::activePopupWidget();
            // Checked at once and without waiting: the menu has to be open when the key press
            // returns.
            QVERIFY2(popup, qPrintable(QStringLiteral("press %1").arg(press)));
            QCOMPARE(static_cast<QMenu*>(popup)->title(), menu);
            QTest::keyClick(popup, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // Escape closes the popup but can leave the menu bar holding the keyboard. A second
            // one frees it, so the next Alt letter starts from the same state.
            if (QApplication::focusWidget() == Frame->menuBar())
                QTest::keyClick(Frame->menuBar(), Qt::Key_Escape);
            if (where == QLatin1String("tabs"))
                window->Pages()->tabBar()->setFocus(Qt::TabFocusReason);
            else
                window->RecordPage(9)->List()->setFocus();
        }
    }

    // ---- Enter and Escape in the fields

    void enterStoresEscapeShowsAgain_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("enter");
        // Seven kinds of field, each with Enter and with Escape. The column "how" names the way
        // the test changes the field: typed digits, Down in a list, the index of a sub-record, or
        // its NOT box.
        for (bool enter : {true, false}) {
            const char* key = enter ? "Enter" : "Escape";
            QTest::addRow("hex edit, %s", key) << 1 << "ItemSubCategoryEdit"
                                               << "hex" << enter;
            QTest::addRow("hash edit, %s", key) << 4 << "NPCHashEdit"
                                                << "hex" << enter;
            QTest::addRow("value list, %s", key) << 4 << "NPCGenderEdit"
                                                 << "down" << enter;
            QTest::addRow("linked list, %s", key) << 1 << "ItemMainTypeList"
                                                  << "down" << enter;
            QTest::addRow("sub-record index, %s", key) << 9 << "CodeSubRec1"
                                                       << "index" << enter;
            QTest::addRow("sub-record NOT box, %s", key) << 9 << "CodeSubRec1"
                                                         << "not" << enter;
            QTest::addRow("Flags hex edit, %s", key) << 10 << "FlagGlobalRefEdit"
                                                     << "hex" << enter;
        }
    }
    void enterStoresEscapeShowsAgain() {
        QFETCH(int, section);
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(bool, enter);
        TChildForm* window = OpenWindows(1);
        TRecordPage* page = window->RecordPage(section);
        ShowPage(window, section);
        // Found as a plain QWidget, because the named control may be the edit itself, a drop-down
        // list, a sub-record row or a widget with the hex edit inside.
        QWidget* control = Field<QWidget>(window, field.toLatin1().constData());
        QVERIFY(control);
        // The text of the first list line before the edit, to show that Escape leaves the list as
        // it was.
        const QString listLine = page->List()->model()->index(0, 0).data().toString();
        // What the field shows, to compare after Escape.
        const auto shown = [&]() -> QString {
            // A sub-record shows its index digits, with a plus sign added while NOT is checked.
            // Without the sign, a change to the box alone would look like no change.
            if (auto* row = qobject_cast<TMsgSubRecord*>(control))
                return User::HexText(row->IndexEdit) +
                       (row->NotCheckBox->isChecked() ? QStringLiteral("+") : QString());
            if (auto* list = qobject_cast<QComboBox*>(control))
                return list->currentText();
            // A control that wraps a hex edit is read through its child; one that has no such
            // child is taken to be the edit itself.
            auto* edit = control->findChild<TLongHexEdit*>();
            return User::HexText(edit ? edit : control);
        };
        const QString stored = shown();
        if (how == QLatin1String("hex")) {
            auto* edit = qobject_cast<TLongHexEdit*>(control);
            User::TypeHex(edit ? edit : control->findChild<TLongHexEdit*>(), QStringLiteral("5A"));
        } else if (how == QLatin1String("down")) {
            control->setFocus();
            // Down on a closed drop-down list picks the next value at once, so the stored value
            // must not be the last in the list.
            QTest::keyClick(control, Qt::Key_Down);
        } else if (how == QLatin1String("index")) {
            User::TypeHex(static_cast<TMsgSubRecord*>(control)->IndexEdit, QStringLiteral("5A"));
        } else {
            QCheckBox* box = static_cast<TMsgSubRecord*>(control)->NotCheckBox;
            box->setFocus();
            // Space toggles the focused box as a user would, so the page notices the change in the
            // usual way.
            QTest::keyClick(box, Qt::Key_Space);
        }
        const QString typed = shown();
        // Guards the rest of the test: had the new value equalled the stored one, Enter and Escape
        // could not be told apart.
        QVERIFY(typed != stored);
        QVERIFY(page->Changed);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(Within(focus, control));

        Press(enter ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!page->Changed);
        // The expected results hang on one flag: Enter must leave the window modified and the
        // typed value shown, Escape an unmodified window with the stored value back.
        QCOMPARE(window->Modified(), enter);
        QCOMPARE(Frame->StatusPanelText(0), enter ? QStringLiteral("Modified") : QString());
        QCOMPARE(shown(), enter ? typed : stored);
        // Neither key may move the focus, so the user can go on typing in the same field.
        QCOMPARE(QApplication::focusWidget(), focus);
        // Checked for Escape alone, because a stored edit is free to change the text of its list
        // line.
        if (!enter)
            QCOMPARE(page->List()->model()->index(0, 0).data().toString(), listLine);
    }

    // In an open drop-down list Enter and Escape close the list; the record
    // is neither stored nor shown again.
    void anOpenDropDownKeepsEnterAndEscape_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void anOpenDropDownKeepsEnterAndEscape() {
        QFETCH(int, key);
        TChildForm* window = OpenWindows(1);
        TRecordPage* page = window->RecordPage(4);
        ShowPage(window, 4);
        // A pending edit in another field is the tell-tale: if Enter leaked through it would be
        // stored and the window modified; if Escape leaked through, the old face would be back.
        // Either would clear Changed.
        User::TypeHex(Field<QWidget>(window, "NPCFaceEdit"), QStringLiteral("7"));
        QVERIFY(page->Changed);
        const QString face = User::HexText(Field<QWidget>(window, "NPCFaceEdit"));
        auto* gender = Field<QComboBox>(window, "NPCGenderEdit");
        gender->setFocus();
        // Alt+Down opens the list without choosing a different value.
        QTest::keyClick(gender, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(gender->view()->isVisible());
        // Sent to the list's view, which handles the keys while the drop-down is open.
        QTest::keyClick(gender->view(), static_cast<Qt::Key>(key));
        QTRY_VERIFY(!gender->view()->isVisible());
        QVERIFY(page->Changed);
        QVERIFY(!window->Modified());
        QCOMPARE(User::HexText(Field<QWidget>(window, "NPCFaceEdit")), face);
        // Closed, the list passes them on again.
        Press(Qt::Key_Escape);
        QVERIFY(!page->Changed);
    }

    // The page's buttons and lists keep Enter for themselves.
    void enterOnTheButtonsAndListsIsNotOK() {
        TChildForm* window = OpenWindows(1);
        TRecordPage* page = window->RecordPage(10);
        ShowPage(window, 10);
        // One pending edit serves for the four controls. Storing or cancelling the record would
        // clear Changed, and storing would also mark the window modified, so both are checked
        // after each Enter.
        User::TypeHex(Field<QWidget>(window, "FlagGlobalRefEdit"), QStringLiteral("5A"));
        for (QWidget* control : std::initializer_list<QWidget*>{
                 page->List(), page->CancelButton(), page->InsertButton(), page->DeleteButton()}) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
            QVERIFY2(page->Changed, qPrintable(control->objectName()));
            QVERIFY(!window->Modified());
        }
    }

    // ---- Redo from a field

    void redoFromAHexEdit_data() {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::newRow("Ctrl+Y") << (Qt::CTRL | Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }
    void redoFromAHexEdit() {
        QFETCH(QKeyCombination, keys);
        TChildForm* window = OpenWindows(1);
        ShowPage(window, 10);
        auto* edit = Field<QWidget>(window, "FlagGlobalRefEdit");
        // Kept as read from the file, to compare with after the undo.
        const QString stored = User::HexText(edit);
        User::TypeHex(edit, QStringLiteral("5A"));
        Press(Qt::Key_Return);
        QCOMPARE(User::HexText(edit), QStringLiteral("5A"));
        // Undo from the field too; it shows the page with its list focused.
        Press(Qt::CTRL | Qt::Key_Z);
        // A line edit has undo and redo of its own. By now the value has been stored by Enter, so
        // what counts is the record's step; its mark is that the focus has moved to the page's
        // list.
        QCOMPARE(User::HexText(edit), stored);
        QCOMPARE(QApplication::focusWidget(), window->RecordPage(10)->List());
        // Back into the field, untouched, and Redo from there.
        QTest::mouseClick(edit, Qt::LeftButton);
        // The field has the focus but nothing was typed since the undo, so the step to redo still
        // stands when the key is pressed.
        QCOMPARE(QApplication::focusWidget(), edit);
        Press(keys);
        QCOMPARE(User::HexText(edit), QStringLiteral("5A"));
        QVERIFY(window->Modified());
    }

    // ---- pages by keyboard, and the focus on entering a page

    // Ctrl+PgDn from the quest name box walks every page, round the end;
    // Ctrl+PgUp walks back; on each record page the focus is in its list.
    void ctrlPageDownAndUpWalkThePages() {
        TChildForm* window = OpenWindows(1);
        QTabWidget* pages = window->Pages();
        QCOMPARE(pages->currentIndex(), 0);
        for (int step = 1; step <= pages->count(); ++step) {
            Press(Qt::CTRL | Qt::Key_PageDown);
            // The remainder brings the last step round to the start: with 8 pages, step 8 expects
            // page 0.
            const int index = step % pages->count();
            QCOMPARE(pages->currentIndex(), index);
            // The quest name page is not a TRecordPage, so the cast gives null there and the name
            // box is checked instead.
            if (auto* page = qobject_cast<TRecordPage*>(pages->currentWidget()))
                QCOMPARE(QApplication::focusWidget(), page->List());
            else
                QVERIFY(Within(QApplication::focusWidget(), window->QuestNameBox()));
        }
        // From a field, backwards.
        ShowPage(window, 5);
        // Leaves an edit pending in the field, so the page key is tried with an unfinished record
        // as well.
        User::TypeHex(Field<QWidget>(window, "LocGarbageEdit"), QStringLiteral("1"));
        Press(Qt::CTRL | Qt::Key_PageUp);
        // Pages follow one another by tab, not by section number: back from 5 to 4, from 4 to 1,
        // then to the name page, and from there round to 10.
        QCOMPARE(pages->currentWidget(), window->RecordPage(4));
        QCOMPARE(QApplication::focusWidget(), window->RecordPage(4)->List());
        Press(Qt::CTRL | Qt::Key_PageUp);
        Press(Qt::CTRL | Qt::Key_PageUp);
        QCOMPARE(pages->currentIndex(), 0);
        Press(Qt::CTRL | Qt::Key_PageUp);
        QCOMPARE(pages->currentWidget(), window->RecordPage(10));
    }

    // An activated subwindow takes the focus itself (start-up, Ctrl+Tab, a
    // click on its title); the window hands it on to where it was, so the
    // window's keys work at once.
    void anActivatedWindowHasTheFocusInside() {
        TChildForm* first = OpenWindows(2);
        Flush();
        // OpenWindows returned the last window, which is the active one; first is set to the other
        // window further down.
        TChildForm* second = Active(*Frame);
        QVERIFY(second);
        ShowPage(second, 7);
        QCOMPARE(QApplication::focusWidget(), second->RecordPage(7)->List());
        first = Windows().first();
        // With two windows open, Ctrl+Tab can lead to one place only, provided this one is not
        // already active.
        QVERIFY(first != second);
        Press(Qt::CTRL | Qt::Key_Tab);
        Flush();
        QCOMPARE(Active(*Frame), first);
        QVERIFY(Within(QApplication::focusWidget(), first));
        // The key is pressed without any click first: it works only if the activation itself
        // brought the focus inside. The window was still on its name page, so the next page is
        // Items.
        Press(Qt::CTRL | Qt::Key_PageDown);
        QCOMPARE(first->Pages()->currentWidget(), first->RecordPage(1));
        // Back: the focus is where it was left, in the Length list.
        Frame->MdiArea()->activatePreviousSubWindow();
        Flush();
        QCOMPARE(Active(*Frame), second);
        QCOMPARE(QApplication::focusWidget(), second->RecordPage(7)->List());
        // The subwindow itself given the focus.
        Frame->MdiArea()->currentSubWindow()->setFocus();
        Flush();
        QCOMPARE(QApplication::focusWidget(), second->RecordPage(7)->List());
    }

    // However a record page is entered, the focus lands in its list, so Down
    // selects the next record (and Space deletes nothing).
    void enteringAPageFocusesItsList_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab click") << "click";
        QTest::newRow("tab click from a field") << "click from field";
        QTest::newRow("Tab from the tabs") << "tab key";
        QTest::newRow("Go to (Ctrl+G)") << "go to";
        QTest::newRow("Used by (Enter)") << "used by";
        QTest::newRow("Undo") << "undo";
        QTest::newRow("Redo") << "redo";
    }
    void enteringAPageFocusesItsList() {
        QFETCH(QString, how);
        TChildForm* window = OpenWindows(1);
        // The page each row must end on. The NPCs page serves for the rows except "used by", which
        // leads from the NPC to the Code pointing at it.
        int section = 4;
        if (how == QLatin1String("click")) {
            ShowPage(window, 4);
        } else if (how == QLatin1String("click from field")) {
            ShowPage(window, 10);
            // Puts the focus, with an edit begun, into a field of another page before the tab is
            // clicked.
            User::TypeHex(Field<QWidget>(window, "FlagIndexEdit"), QStringLiteral("1"));
            ShowPage(window, 4);
        } else if (how == QLatin1String("tab key")) {
            ShowPage(window, 4);
            window->Pages()->tabBar()->setFocus(Qt::TabFocusReason);
            Press(Qt::Key_Tab);
        } else if (how == QLatin1String("go to")) {
            ShowPage(window, 9);
            // PutFixture made this sub-record point at NPC 258, so Ctrl+G has to lead from the
            // Codes page to the NPCs page.
            auto* row = Field<TMsgSubRecord>(window, "CodeSubRec1");
            row->IndexEdit->setFocus();
            Press(Qt::CTRL | Qt::Key_G);
        } else if (how == QLatin1String("used by")) {
            ShowPage(window, 4);
            QListView* usedBy = nullptr;
            for (TUsedByList* list : window->RecordPage(4)->findChildren<TUsedByList*>())
                usedBy = list->View();
            QVERIFY(usedBy);
            // The list has to show the reference from the Code; with no line in it Enter would
            // have nothing to follow.
            QVERIFY(usedBy->model()->rowCount() > 0);
            usedBy->setFocus();
            usedBy->setCurrentIndex(usedBy->model()->index(0, 0));
            Press(Qt::Key_Return);
            section = 9;
        } else {
            ShowPage(window, 4);
            Press(Qt::Key_Insert);
            // The record is inserted on the NPCs page and the step taken back from the Items page,
            // so arriving on NPCs again is the work of the command.
            ShowPage(window, 1);
            if (how == QLatin1String("undo")) {
                Press(Qt::CTRL | Qt::Key_Z);
            } else {
                Press(Qt::CTRL | Qt::Key_Z);
                // The undo has already switched to the NPCs page. Going back to Items makes the
                // page change of Redo visible too.
                ShowPage(window, 1);
                Press(Qt::CTRL | Qt::Key_Y);
            }
        }
        Flush();
        TRecordPage* page = window->RecordPage(section);
        QCOMPARE(window->Pages()->currentWidget(), page);
        QVERIFY2(QApplication::focusWidget() == page->List(),
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                        : QStringLiteral("no focus")));
        const int records = page->List()->model()->rowCount();
        page->List()->setCurrentIndex(page->List()->model()->index(0, 0));
        Press(Qt::Key_Down);
        QCOMPARE(page->List()->currentIndex().row(), 1);
        // Space presses a button that has the focus. The unchanged record count shows that the
        // focus is in the list and not on Delete or Insert.
        Press(Qt::Key_Space);
        QCOMPARE(page->List()->model()->rowCount(), records);
    }

    // ---- F1 where the user is

    void f1OpensThePagesPart_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("anchor");
        // The contexts run from 201 for the name page to 208 for Flags in tab order. Two rows
        // share 207, because different kinds of control on the Codes page must open the same part.
        QTest::newRow("quest name box") << "QuestNumberEdit" << 201 << "quest-name";
        QTest::newRow("Items field") << "ItemTypeEdit" << 202 << "items";
        QTest::newRow("NPCs list") << "NPCList" << 203 << "npcs";
        QTest::newRow("Locations hash") << "LocHashEdit" << 204 << "locations";
        QTest::newRow("Length field") << "LenMaximumEdit" << 205 << "length";
        QTest::newRow("Mobs value list") << "MobMobTypeEdit" << 206 << "mobs";
        QTest::newRow("Codes record type") << "CodeRecordType" << 207 << "codes";
        QTest::newRow("Codes sub-record row") << "CodeSubRec2" << 207 << "codes";
        QTest::newRow("Flags field") << "FlagIsGlobalEdit" << 208 << "flags";
    }
    void f1OpensThePagesPart() {
        QFETCH(QString, field);
        QFETCH(int, context);
        QFETCH(QString, anchor);
        TChildForm* window = OpenWindows(1);
        // The quest number edit is reached through the name box; the other fields are found by
        // object name.
        QWidget* control = field == QLatin1String("QuestNumberEdit")
                               ? window->QuestNameBox()->QuestNumberEdit
                               : Field<QWidget>(window, field.toLatin1().constData());
        QVERIFY(control);
        // For a sub-record row the focus goes to its index edit, a child, so the help has to be
        // found from deeper inside the page.
        if (auto* row = qobject_cast<TMsgSubRecord*>(control))
            control = row->IndexEdit;
        // Climbs from the field to the page that holds it; indexOf gives -1 for widgets that are
        // not pages. The page must be current first, because a hidden field cannot take the focus.
        for (QWidget* w = control; w; w = w->parentWidget())
            if (window->Pages()->indexOf(w) >= 0)
                window->Pages()->setCurrentWidget(w);
        control->setFocus();
        QVERIFY(Within(QApplication::focusWidget(), control));
        Press(Qt::Key_F1);
        QVERIFY(Frame->HelpViewer().isVisible());
        QCOMPARE(Frame->HelpViewer().CurrentContext(), context);
        // The context alone would not show that the text moved, so the anchor in the browser's
        // address is compared too.
        QCOMPARE(Frame->HelpViewer().Browser()->source().fragment(), anchor);
    }

    // ---- tool windows close with Escape

    void toolWindowsCloseWithEscape() {
        THashForm hash(Frame.get());
        hash.ShowTool();
        QVERIFY(QTest::qWaitForWindowExposed(&hash));
        QTest::keyClicks(hash.ValueEdit, QStringLiteral("kept"));
        // Escape goes to the field and has to reach the form from there. The text still being
        // there on the next ShowTool proves that the form was hidden and not emptied.
        QTest::keyClick(hash.ValueEdit, Qt::Key_Escape);
        QVERIFY(!hash.isVisible());
        hash.ShowTool();
        QCOMPARE(hash.ValueEdit->text(), QStringLiteral("kept"));

        THelpViewer& help = Frame->HelpViewer();
        help.ShowTopic(200);
        QVERIFY(help.isVisible());
        QTest::keyClick(help.Browser(), Qt::Key_Escape);
        QVERIFY(!help.isVisible());
        help.ShowTopic(200);
        QCOMPARE(help.CloseButton()->text(), QStringLiteral("Close"));
        // The button is tried after Escape, so the viewer has to survive being closed and shown
        // again.
        QTest::mouseClick(help.CloseButton(), Qt::LeftButton);
        QVERIFY(!help.isVisible());

        // Declared before the form that refers to it, so it is destroyed after the form.
        THashList database(LANTERN_TEST_DATA "/HashList.hld");
        TUpdateForm update(database, Frame.get());
        update.Prepare();
        update.show();
        QVERIFY(QTest::qWaitForWindowExposed(&update));
        update.AddEntryEdit->setFocus();
        QTest::keyClick(update.AddEntryEdit, Qt::Key_Escape);
        QVERIFY(!update.isVisible());
        // Escape must count as a refusal and not as an accepted update.
        QCOMPARE(update.result(), int(QDialog::Rejected));
    }

    // ---- window sizes

    void firstStartFitsTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("expected");
        // Centred by halving the space left over: (1280 - 700) / 2 = 290 and (900 - 650) / 2 =
        // 125.
        QTest::newRow("room for it, centred")
            << QRect(0, 0, 1280, 900) << QSize(700, 650) << QRect(290, 125, 700, 650);
        // A smaller wish is raised to 648 x 613 and then centred: (1280 - 648) / 2 = 316, and (900
        // - 613) / 2 = 143 with the half dropped.
        QTest::newRow("the design size at least")
            << QRect(0, 0, 1280, 900) << QSize(300, 200) << QRect(316, 143, 648, 613);
        // The screen wins over the design size: the frame is cut to 640 x 480, though 648 x 613 is
        // the least it gets elsewhere.
        QTest::newRow("640 x 480 screen")
            << QRect(0, 0, 640, 480) << QSize(700, 650) << QRect(0, 0, 640, 480);
        // The height is cut to the 738 available and the top starts at 30, below the panel;
        // across, (1024 - 700) / 2 = 162.
        QTest::newRow("a panel on top")
            << QRect(0, 30, 1024, 738) << QSize(700, 800) << QRect(162, 30, 700, 738);
    }
    void firstStartFitsTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QSize, wanted);
        QFETCH(QRect, expected);
        QCOMPARE(TFramePlacement::FirstStart(wanted, available), expected);
    }

    void aStoredPlaceIsMadeToFit_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside") << QRect(10, 20, 800, 600) << QRect(10, 20, 800, 600);
        // The frame is pushed back, not shrunk: its left edge moves to 1280 - 800 = 480 and the
        // size stays.
        QTest::newRow("off the right") << QRect(900, 20, 800, 600) << QRect(480, 20, 800, 600);
        QTest::newRow("above the top") << QRect(10, -50, 800, 600) << QRect(10, 0, 800, 600);
        // Here moving is not enough, so the size is cut to the screen as well.
        QTest::newRow("larger than the screen")
            << QRect(-10, -10, 3000, 2000) << QRect(0, 0, 1280, 900);
    }
    void aStoredPlaceIsMadeToFit() {
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        QCOMPARE(TFramePlacement::Fitted(stored, QRect(0, 0, 1280, 900)), expected);
    }

    // The first start shows a quest window whole; a plain start and exit
    // writes nothing; a resized frame is stored in its own section and comes
    // back so at the next start; an existing ini gets the section beside
    // "Options", which stays as it was.
    void theFrameOpensWhereItWasLeft() {
        const std::string ini = S(PathOf(QStringLiteral("Lantern.ini")));
        // Builds a frame of its own for each start, apart from the fixture's Frame, with the same
        // ini file, so that closing one and starting the next acts like two runs of the program.
        const auto start = [&](std::unique_ptr<TMainForm>& frame) {
            frame = std::make_unique<TMainForm>(std::string(LANTERN_TEST_DATA "/"));
            new TQuestWindowCommands(*frame);
            new TFramePlacement(
                *frame, [] { return TChildForm(nullptr).sizeHint(); }, ini);
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
            Flush();
        };
        std::unique_ptr<TMainForm> frame;
        start(frame);
        // The expected places are worked out from the real screen, so the test does not depend on
        // the machine's resolution.
        const QRect available = frame->screen()->availableGeometry();
        const QSize child = TChildForm(nullptr).sizeHint();
        QCOMPARE(frame->geometry(),
                 TFramePlacement::FirstStart(TFramePlacement::FrameFor(*frame, child), available));
        // A frame of that size shows a new quest window whole.
        frame->resize(TFramePlacement::FrameFor(*frame, child));
        Flush();
        frame->MenuItemNew()->trigger();
        QMdiSubWindow* sub = frame->MdiArea()->currentSubWindow();
        QVERIFY(sub);
        // The subwindow's geometry includes its title and borders, and the whole of it must lie in
        // the visible area.
        QVERIFY(frame->MdiArea()->viewport()->rect().contains(sub->geometry()));
        QVERIFY(sub->widget()->width() >= child.width());
        QVERIFY(sub->widget()->height() >= child.height());
        // Back to where it was put: a start and exit without a move.
        frame->setGeometry(
            TFramePlacement::FirstStart(TFramePlacement::FrameFor(*frame, child), available));
        Flush();
        QVERIFY(frame->close());
        // Destroyed before the ini is looked at, so that whatever a closing frame writes has been
        // written.
        frame.reset();
        QVERIFY2(!QFile::exists(QFile::decodeName(ini.c_str())), "a plain start wrote the ini");

        start(frame);
        // An offset from the screen's corner and a modest size, so the place needs no fitting. It
        // is also smaller than the design size, which shows that the least size of a first start
        // is not forced on a stored one.
        const QRect moved(available.topLeft() + QPoint(5, 7), QSize(500, 400));
        frame->setGeometry(moved);
        Flush();
        QVERIFY(frame->close());
        frame.reset();
        const std::optional<TFramePlacement::TPlacement> stored = TFramePlacement::Read(ini);
        QVERIFY(stored);
        QCOMPARE(stored->Normal, moved);
        QVERIFY(!stored->Maximized);
        // The default "none" comes back because the key is absent: storing the place has not added
        // it.
        QCOMPARE(TIniFile(ini).ReadString("Options", "AutoSaveChanges", "none"), "none");

        // From here on the ini has an "Options" entry, to see that later writes leave it alone.
        TIniFile(ini).WriteString("Options", "AutoSaveChanges", "0");
        start(frame);
        QCOMPARE(frame->geometry(), moved);
        frame->showMaximized();
        Flush();
        QVERIFY(frame->close());
        frame.reset();
        QVERIFY(TFramePlacement::Read(ini)->Maximized);
        // A maximized frame still stores the place it had before, so it has somewhere to return
        // to.
        QCOMPARE(TFramePlacement::Read(ini)->Normal, moved);
        QCOMPARE(TIniFile(ini).ReadString("Options", "AutoSaveChanges", "none"), "0");
        start(frame);
        QVERIFY(frame->isMaximized());
        QVERIFY(frame->close());
    }

    // The quest window's design size is where it starts, not its least:
    // Tile still puts three of them side by side on a normal screen.
    void tileSetsThreeQuestWindowsSideBySide() {
        // Set by hand, so the result does not hang on the size StartFrame chose.
        Frame->resize(1280, 860);
        OpenWindows(3);
        Press(Qt::CTRL | Qt::Key_T);
        const QList<QMdiSubWindow*> subs = Frame->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 3);
        const QRect area = Frame->MdiArea()->viewport()->rect();
        for (int k = 0; k < 3; ++k) {
            // Each width is the difference between two rounded borders, so the columns meet
            // without a gap: a width of 1000 gives 333, 333 and 334.
            QCOMPARE(subs[k]->geometry(),
                     QRect(area.width() * k / 3, 0,
                           area.width() * (k + 1) / 3 - area.width() * k / 3, area.height()));
        }
    }

    // The file dialogs open wide enough to read their columns.
    void fileDialogsShowTheirColumnsWhole() {
        QVERIFY(QuestFiles::Import(QuestFiles::Empty(), PathOf(QStringLiteral("A0A00Y01.qbn"))));
        // The folder needs a file for the update dialog to list as well as a quest for the other
        // two, because the check below waits for a line.
        QFile update(PathOf(QStringLiteral("update.hld")));
        QVERIFY(update.open(QIODevice::WriteOnly));
        update.write("0x000002AB\tabc\n");
        update.close();
        for (int kind = 0; kind < 3; ++kind) {
            std::unique_ptr<QFileDialog> dialog =
                kind == 0   ? TQtFileDialog::MakeOpenDialog(Frame.get())
                : kind == 1 ? TQtFileDialog::MakeSaveDialog(
                                  Frame.get(), S(PathOf(QStringLiteral("A0A00Y01.qbn"))))
                            : TQtFileDialog::MakeUpdateDialog(Frame.get(), {});
            // Only Qt's own dialog has widgets to look into; a native one would leave nothing for
            // findChild.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setDirectory(Dir->path());
            dialog->setViewMode(QFileDialog::Detail);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            // "treeView" is the object name Qt gives the detail list inside its dialog.
            auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(details);
            // The dialog's model reads the folder in the background, so the first line is waited
            // for; on failure the message tells which dialog stayed empty and where it looked.
            QTRY_VERIFY2(details->model()->rowCount(details->rootIndex()) > 0,
                         qPrintable(QStringLiteral("dialog %1: %2 in %3")
                                        .arg(kind)
                                        .arg(details->model()->rowCount(details->rootIndex()))
                                        .arg(details->rootIndex().data().toString())));
            Flush();
            // On a screen narrower than 800 the screen's width is all that can be asked for.
            QVERIFY(dialog->width() >=
                    std::min(800, dialog->screen()->availableGeometry().width()));
            // Starts at 1: column 0, the file name, is left out of the check.
            for (int column = 1; column < details->header()->count(); ++column)
                QTRY_VERIFY2(
                    details->header()->sectionSize(column) >=
                        static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column),
                    qPrintable(QStringLiteral("column %1").arg(column)));
            dialog->close();
        }
    }

    // "Recent Quests" has a letter of its own in both File menus, and it
    // opens the list.
    void recentQuestsHasAFreeLetter() {
        TChildForm* window = OpenWindows(1);
        for (QMenu* menu : {Frame->FileMenu(), window->FileMenu()}) {
            QList<QKeySequence> letters;
            for (QAction* action : menu->actions()) {
                const QKeySequence letter = QKeySequence::mnemonic(action->text());
                if (letter.isEmpty())
                    continue;
                // Within one menu a letter used twice would only move between the entries instead
                // of running one, so a repeat fails with the text of the later entry.
                QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
                letters << letter;
            }
            QVERIFY(letters.contains(QKeySequence(Qt::ALT | Qt::Key_R)));
        }
        // With the last quest window closed, the frame's own File menu is on the menu bar and
        // Alt+F opens it.
        Press(Qt::CTRL | Qt::Key_W);
        Flush();
        QVERIFY(Windows().isEmpty());
        Frame->MdiArea()->setFocus();
        Press(Qt::ALT | Qt::Key_F);
        QTRY_COMPARE(QApplication::activePopupWidget(), Frame->FileMenu());
        QTest::keyClick(Frame->FileMenu(), Qt::Key_R);
        // The File menu stays open under the list, so the wait is for a popup other than the File
        // menu, not just for a popup.
        QTRY_VERIFY(QApplication::activePopupWidget() &&
                    QApplication::activePopupWidget() != Frame->FileMenu());
        auto* recent = static_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(recent->title(), QStringLiteral("&Recent Quests"));
        QVERIFY(recent->actions().size() >= 1);
        // Closed from the inside out, so no popup is left when the frame is taken down.
        recent->close();
        Frame->FileMenu()->close();
    }
};

// Supplies main for this test program. The moc file is included after it because the class with
// Q_OBJECT is defined in this source and not in a header.
LANTERN_GUI_TEST_MAIN(QuestWindowKeysTest)

#include "QuestWindowKeysTest.moc"
