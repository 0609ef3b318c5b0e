#include "AppPath.h"
#include "COptions.h"
#include "Exception.h"
#include "FAbout.h"
#include "FNotImplemented.h"
#include "FOptionsForm.h"
#include "GuiTestMain.h"
#include "HostileFiles.h"
#include "MessageBox.h"
#include "TCodeList.h"
#include "TFakeQuestWindow.h"
#include "THashList.h"
#include "TLanternApplication.h"
#include "TModalRunner.h"
#include "main.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every test runs in a fresh working folder (where "./Lantern.ini" lives) with
// a frame built from the shipped data files; the start-up box is answered at
// once and every message box recorded.
class TMainFormTest : public QObject {
    Q_OBJECT

  private:
    // The order of creation matters: the frame reads its options from the folder and opens a box
    // through the runner while it is being constructed, so it is made last and destroyed first.
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FPreviousFolder;
    std::unique_ptr<TAnsweringModalRunner> FRunner;
    std::unique_ptr<TRecordingMessageBox> FBoxes;
    std::unique_ptr<TMainForm> FForm;

    // Hands a new fake window to the frame and returns it so that the test can set its flags. The
    // pointer is for access only: it must not be used after the child window has been closed or
    // deleted.
    TFakeQuestWindow* AddWindow(const QString& caption, bool withEditMenu = false) {
        auto* window = new TFakeQuestWindow(caption, withEditMenu);
        FForm->AddQuestWindow(window);
        return window;
    }

    // The frame shown at 900 x 600 with three quest windows, for arranging.
    void ShowThreeWindows() {
        FForm->resize(900, 600);
        FForm->show();
        AddWindow(QStringLiteral("A0A00Y01"));
        AddWindow(QStringLiteral("A0A00Y02"));
        AddWindow(QStringLiteral("A0A00Y03"));
    }

    // The absolute path of the file the program reaches as "./Lantern.ini"; both name the same
    // file only while init()'s change of working folder is in force.
    QString IniFile() const { return FFolder->filePath(QStringLiteral("Lantern.ini")); }

    QList<QAction*> BarMenus() const { return FForm->menuBar()->actions(); }

  private slots:
    void init() {
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        // Read before the folder changes, because cleanup() needs the old path to leave the
        // temporary folder again.
        FPreviousFolder = QDir::currentPath();
        QDir::setCurrent(FFolder->path());
        FBoxes = std::make_unique<TRecordingMessageBox>();
        FRunner = std::make_unique<TAnsweringModalRunner>();
        // The constructor shows the start-up box, so the runner has to be in place by now; without
        // it a real modal dialog would wait for a user.
        FForm = std::make_unique<TMainForm>();
        MainForm = FForm.get();
        // Exactly one dialog may have been run during construction. Its title is then dropped, so
        // that tests can compare Titles with just the dialogs they opened themselves.
        QCOMPARE(FRunner->Titles, std::vector<QString>{QStringLiteral("About Lantern...")});
        FRunner->Titles.clear();
    }

    void cleanup() {
        // The global pointer is cleared before the frame goes, so nothing that runs during the
        // destruction can reach a half-destroyed frame through it.
        MainForm = nullptr;
        FForm.reset();
        FRunner.reset();
        FBoxes.reset();
        // The process leaves the temporary folder before the folder object deletes it, since some
        // platforms refuse to remove a current working directory.
        QDir::setCurrent(FPreviousFolder);
        FFolder.reset();
    }

    void frameHoldsTheShippedDataAndNoWarning() {
        QCOMPARE(FForm->windowTitle(), QStringLiteral("Lantern 95"));
        QCOMPARE(FForm->centralWidget(), FForm->MdiArea());
        QVERIFY(FForm->HashList().Count() > 0);
        QVERIFY(FForm->CodeList().Count() > 0);
        QCOMPARE(FBoxes->Shown.size(), size_t(0));
        QCOMPARE(AppOptions, AppOptions);
        QVERIFY(AppOptions != nullptr);
    }

    // One row for each visible menu entry, found by its position in the menu and not by its
    // caption. A separator takes a position too and is written as "-" with an empty shortcut, so
    // "E&xit" is item 3 of "&File", after the separator at 2.
    void menusAsTheTableGivesThem_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        struct TRow {
            int Menu;
            const char* MenuCaption;
            int Item;
            const char* Caption;
            const char* Shortcut;
        };
        const TRow rows[] = {
            {0, "&File", 0, "&New", "Ctrl+N"},
            {0, "&File", 1, "&Open Quest", "Ctrl+O"},
            {0, "&File", 2, "-", ""},
            {0, "&File", 3, "E&xit", "Ctrl+X"},
            {1, "&Tools", 0, "Compute &Hash...", "Ctrl+H"},
            {1, "&Tools", 1, "Update Hash Database...", ""},
            {1, "&Tools", 2, "-", ""},
            {1, "&Tools", 3, "&Options...", ""},
            {2, "&Windows", 0, "&Tile", "Ctrl+T"},
            {2, "&Windows", 1, "&Cascade", ""},
            {2, "&Windows", 2, "&Arrange Icons", ""},
            {3, "&Help", 0, "&Help Content", ""},
            {3, "&Help", 1, "Quest files &FAQ", ""},
            {3, "&Help", 2, "&About....", ""},
        };
        for (const TRow& row : rows)
            QTest::addRow("%s %d %s", row.MenuCaption, row.Item, row.Caption)
                << row.Menu << QString::fromLatin1(row.MenuCaption) << row.Item
                << QString::fromLatin1(row.Caption) << QString::fromLatin1(row.Shortcut);
    }

    void menusAsTheTableGivesThem() {
        QFETCH(int, menu);
        QFETCH(QString, menuCaption);
        QFETCH(int, item);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        const QList<QAction*> menus = BarMenus();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[menu]->text(), menuCaption);
        QMenu* popup = menus[menu]->menu();
        QVERIFY(popup);
        // The window list of "&Windows" is hidden while no quest window is open.
        QList<QAction*> items;
        for (QAction* action : popup->actions())
            if (action->isVisible())
                items.append(action);
        // The exact number of visible entries per menu, in bar order. It must agree with the rows
        // of the table (4 + 4 + 3 + 3 = 14); an entry added to a menu without a row here fails at
        // this count.
        const int counts[] = {4, 4, 3, 3};
        QCOMPARE(items.size(), counts[menu]);
        QAction* action = items[item];
        // "-" is only the table's mark for a separator, so the action's kind is checked and its
        // text is not.
        if (caption == QStringLiteral("-")) {
            QVERIFY(action->isSeparator());
        } else {
            QVERIFY(!action->isSeparator());
            QCOMPARE(action->text(), caption);
        }
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    // "tick" is the state the check box should have when the dialog is closed, not whether it is
    // clicked. "iniAfter" tells whether the file exists at the end: Cancel leaves none where there
    // was none, but the last row keeps the file it started with.
    void statusBarAfterStartAndAfterTheOptionsDialog_data() {
        QTest::addColumn<QString>("iniContent");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("iniAfter");
        const QString on = QStringLiteral("Auto Save Changes: On");
        const QString off = QStringLiteral("Auto Save Changes: Off");
        const QString none;
        const QString offIni = QStringLiteral("[Options]\nAutoSaveChanges=0\n");
        const QString ok = QStringLiteral("OK");
        const QString cancel = QStringLiteral("Cancel");
        const QString closeBox = QStringLiteral("close box");
        QTest::newRow("no ini, OK unchanged creates it") << none << true << ok << on << on << true;
        QTest::newRow("no ini, untick, OK") << none << false << ok << on << off << true;
        QTest::newRow("no ini, untick, Cancel") << none << false << cancel << on << on << false;
        QTest::newRow("no ini, untick, close box")
            << none << false << closeBox << on << on << false;
        QTest::newRow("ini off, tick, OK") << offIni << true << ok << off << on << true;
        QTest::newRow("ini off, tick, Cancel") << offIni << true << cancel << off << off << true;
    }

    void statusBarAfterStartAndAfterTheOptionsDialog() {
        QFETCH(QString, iniContent);
        QFETCH(bool, tick);
        QFETCH(QString, close);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, iniAfter);
        const bool pressOK = close == QStringLiteral("OK");
        if (!iniContent.isEmpty()) {
            // The frame of init() read no file; build one that reads this one.
            QFile ini(IniFile());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(iniContent.toLatin1());
            ini.close();
            // The old frame is destroyed first; assigning the new one directly would construct it
            // while the old one still lived. The second construction shows the start-up box again,
            // so its title is cleared as in init().
            FForm.reset();
            FForm = std::make_unique<TMainForm>();
            MainForm = FForm.get();
            FRunner->Titles.clear();
        }
        // Created after any rebuild, because the frame is its parent. Being a local, it is
        // destroyed before cleanup() deletes the frame and so leaves its parent's child list in
        // time; a frame deleted earlier would try to delete this stack object.
        TOptionsForm options(FForm.get());
        OptionsForm = &options;
        QCOMPARE(FForm->StatusPanelText(0), QString());
        QCOMPARE(FForm->StatusPanelText(1), before);

        std::vector<bool> shownStates;
        bool answer = true;
        // Runs in place of the dialog's modal loop. It first notes the state the dialog opened
        // with, and only then acts as the user, so shownStates holds one entry for each opening.
        FRunner->Answer = [&](QDialog& dialog) {
            shownStates.push_back(options.AutoSaveCheckBox->isChecked());
            if (!answer)
                return int(QDialog::Rejected);
            // Clicks only when the state differs from the wanted one. In "no ini, OK unchanged"
            // the box opens ticked and is left alone, while "untick" needs one click.
            if (options.AutoSaveCheckBox->isChecked() != tick)
                QTest::mouseClick(options.AutoSaveCheckBox, Qt::LeftButton);
            if (close == QStringLiteral("close box")) {
                // A dialog that is not visible is not rejected by close(), so it is shown first.
                // open() returns at once, unlike exec(), which would wait here for a user.
                dialog.open();
                dialog.close();
            } else {
                QTest::mouseClick(pressOK ? options.OKButton : options.CancelButton,
                                  Qt::LeftButton);
            }
            return dialog.result();
        };
        FForm->Options1()->trigger();

        QCOMPARE(FRunner->Titles, std::vector<QString>{QStringLiteral("Options")});
        QCOMPARE(FForm->StatusPanelText(1), after);
        // "Auto Save Changes: Off" does not end in "On", so the text expected on the panel also
        // gives the value expected in AppOptions and in the file.
        const bool nowOn = after.endsWith(QStringLiteral("On"));
        QCOMPARE(AppOptions->AutoSaveChanges, nowOn);
        QCOMPARE(QFile::exists(IniFile()), iniAfter);
        // A new COptions has not seen the dialog, so agreement here shows that the value went to
        // the ini file and not just into AppOptions.
        if (iniAfter)
            QCOMPARE(COptions().AutoSaveChanges, nowOn);
        QCOMPARE(FBoxes->Shown.size(), size_t(0));

        // The next opening shows the state in force, whatever the last one showed.
        answer = false;
        // With answer now false, the runner's function notes the state and rejects without a
        // click. For "no ini, untick, Cancel" the box was left unticked, yet it must open ticked
        // again: the expected list is {true, true}. With OK instead of Cancel it is {true, false}.
        FForm->Options1()->trigger();
        OptionsForm = nullptr;
        QCOMPARE(shownStates, (std::vector<bool>{before.endsWith(QStringLiteral("On")), nowOn}));
    }

    // What stands where the ini file should be cannot be written: a folder;
    // and what is no regular file or is damaged is never written over.
    void aFailedIniWriteShowsTheErrorAndKeepsTheStatusBar_data() {
        // The kind travels as an int and is cast back to THostile in the test, which spares
        // registering the enum as a test data type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << int(THostile::Folder) << QStringLiteral("it is a folder");
        QTest::newRow("FIFO") << int(THostile::Fifo) << QStringLiteral("it is a FIFO");
        QTest::newRow("link to /dev/zero")
            << int(THostile::LinkToZero) << QStringLiteral("it is a device");
        QTest::newRow("over-long line")
            << int(THostile::LongLine) << QStringLiteral("line 1 is longer than 65536 bytes");
    }
    void aFailedIniWriteShowsTheErrorAndKeepsTheStatusBar() {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        // Some kinds cannot be made everywhere; the returned text then becomes the reason for
        // skipping the row instead of failing it.
        if (const char* why = HostileUnavailable(THostile(kind)))
            QSKIP(why);
        const std::string ini = IniFile().toStdString();
        // The text is a single run of 70,000 characters without a line break, which is over the
        // 65,536 bytes named in the last row's reason. The frame was built before this, so it
        // started without an ini file and with auto save on.
        QVERIFY(MakeHostile(THostile(kind), ini, std::string(70'000, 'x'), 0));
        // Taken once the obstacle stands and before the dialog runs, so the comparison at the end
        // covers everything the attempt to save might have touched.
        const TFileSnapshot before = TFileSnapshot::Of(ini);
        TNoWaiting atOnce;
        TOptionsForm options(FForm.get());
        OptionsForm = &options;
        FRunner->Answer = [&](QDialog& dialog) {
            // Auto save is on at this point, so one click turns it off; OK then starts the write
            // that has to fail.
            QTest::mouseClick(options.AutoSaveCheckBox, Qt::LeftButton);
            QTest::mouseClick(options.OKButton, Qt::LeftButton);
            return dialog.result();
        };
        FForm->MenuItemOptionClick();
        OptionsForm = nullptr;
        QCOMPARE(FBoxes->Shown.size(), size_t(1));
        QCOMPARE(FBoxes->Shown[0].Caption, std::string("Lantern 95"));
        QCOMPARE(FBoxes->Shown[0].Icon, TMsgIcon::Error);
        QVERIFY(
            QString::fromStdString(FBoxes->Shown[0].Text).contains(QStringLiteral("Lantern.ini")));
        QVERIFY2(
            QString::fromStdString(FBoxes->Shown[0].Text).contains(QStringLiteral(": ") + reason),
            FBoxes->Shown[0].Text.c_str());
        // After a failed write the value in memory and the status bar differ: AppOptions already
        // holds the new state, while the panel still shows the old one. Both sides are checked, so
        // a change to the order of storing, writing and refreshing shows up here.
        QVERIFY(!AppOptions->AutoSaveChanges);
        QCOMPARE(FForm->StatusPanelText(1), QStringLiteral("Auto Save Changes: On"));
        QVERIFY(TFileSnapshot::Of(ini) == before);
    }

    void modifiedFollowsTheActiveQuestWindow() {
        TFakeQuestWindow* changed = AddWindow(QStringLiteral("A0A00Y01"));
        changed->Modified = true;
        // Setting the flag on the fake tells the frame nothing, so the refresh is asked for.
        // Adding the second window below needs no such call: it becomes active and the panel
        // empties by itself.
        FForm->RefreshStatusBar();
        QCOMPARE(FForm->StatusPanelText(0), QStringLiteral("Modified"));
        TFakeQuestWindow* unchanged = AddWindow(QStringLiteral("A0A00Y02"));
        QCOMPARE(FForm->ActiveQuestWindow(), unchanged);
        QCOMPARE(FForm->StatusPanelText(0), QString());
        FForm->MdiArea()->setActiveSubWindow(FForm->MdiArea()->subWindowList()[0]);
        FForm->RefreshStatusBar();
        QCOMPARE(FForm->StatusPanelText(0), QStringLiteral("Modified"));
        // The changed window closed: nothing is modified any more.
        FForm->MdiArea()->subWindowList()[0]->close();
        // The window may leave the frame's list only after further events, so this runs the event
        // loop until one window is left. That one is unmodified, hence the empty panel.
        QTRY_COMPARE(FForm->QuestWindows().size(), 1);
        QCOMPARE(FForm->StatusPanelText(0), QString());
    }

    // A child's File menu replaces the frame's at position 0, so the bar stays at four menus. An
    // Edit menu is inserted after it and moves the others along: File, Edit, Tools, Windows, Help
    // make five.
    void theActiveChildsMenusTakeTheFileMenusPlace() {
        QMenu* frameFile = FForm->FileMenu();
        TFakeQuestWindow* plain = AddWindow(QStringLiteral("A0A00Y01"));
        QList<QAction*> menus = BarMenus();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0], plain->FileMenu->menuAction());
        QCOMPARE(menus[1]->text(), QStringLiteral("&Tools"));
        QCOMPARE(menus[3]->text(), QStringLiteral("&Help"));

        TFakeQuestWindow* editing = AddWindow(QStringLiteral("A0A00Y02"), true);
        menus = BarMenus();
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus[0], editing->FileMenu->menuAction());
        QCOMPARE(menus[1], editing->EditMenu->menuAction());
        QCOMPARE(menus[2]->text(), QStringLiteral("&Tools"));

        // Back to the first child: its File menu, no Edit menu.
        FForm->MdiArea()->setActiveSubWindow(FForm->MdiArea()->subWindowList()[0]);
        FForm->UpdateMergedMenus();
        menus = BarMenus();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0], plain->FileMenu->menuAction());

        // Closing every child brings the frame's own File menu back.
        for (QMdiSubWindow* window : FForm->MdiArea()->subWindowList())
            delete window;
        FForm->UpdateMergedMenus();
        menus = BarMenus();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0], frameFile->menuAction());
    }

    void aDestroyedChildMenuGivesItsPlaceBack() {
        TFakeQuestWindow* window = AddWindow(QStringLiteral("A0A00Y01"), true);
        QCOMPARE(BarMenus().size(), 5);
        delete window->EditMenu;
        // The fake holds plain pointers to its menus, so each is cleared right after its menu is
        // deleted; the frame must not find a dangling one when it merges the menus again.
        window->EditMenu = nullptr;
        QCOMPARE(BarMenus().size(), 4);
        delete window->FileMenu;
        window->FileMenu = nullptr;
        // Deleting the child's File menu takes its action off the bar and leaves three menus; the
        // fourth is the frame's own returning, which is given time to happen.
        QTRY_COMPARE(BarMenus().size(), 4);
        QCOMPARE(BarMenus()[0], FForm->FileMenu()->menuAction());
    }

    // The frame's "&New" and the child's new action share Ctrl+N. Qt triggers neither of two
    // actions whose shortcut is ambiguous, so the File menu that is off the bar must also give up
    // its shortcuts.
    void onlyTheShownFileMenusShortcutsAreLive() {
        FForm->show();
        // Qt matches shortcuts only in the active window, so a key sent before the frame is active
        // would reach no action and the counts would stay at 0.
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        QSignalSpy frameNew(FForm->MenuItemNew(), &QAction::triggered);
        TFakeQuestWindow* window = AddWindow(QStringLiteral("A0A00Y01"));
        QSignalSpy childNew(window->NewAction, &QAction::triggered);
        QTest::keyClick(FForm->MdiArea(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(childNew.count(), 1);
        QCOMPARE(frameNew.count(), 0);
        delete FForm->MdiArea()->subWindowList()[0];
        FForm->UpdateMergedMenus();
        QTest::keyClick(FForm->MdiArea(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(frameNew.count(), 1);
    }

    void windowListNamesTheWindowsAndActivatesTheChosen() {
        AddWindow(QStringLiteral("A0A00Y01"));
        AddWindow(QStringLiteral("A0A00Y02"));
        TFakeQuestWindow* third = AddWindow(QStringLiteral("A0A00Y03"));
        FForm->RefreshWindowMenu();
        QList<QAction*> items = FForm->WindowsMenu()->actions();
        // Three fixed commands, the separator and one entry for each window: the separator is item
        // 3 and the first window item 4.
        QCOMPARE(items.size(), 3 + 1 + 3);
        QVERIFY(items[3]->isSeparator() && items[3]->isVisible());
        QCOMPARE(items[4]->text(), QStringLiteral("&1 A0A00Y01"));
        QCOMPARE(items[5]->text(), QStringLiteral("&2 A0A00Y02"));
        QCOMPARE(items[6]->text(), QStringLiteral("&3 A0A00Y03"));
        QVERIFY(!items[4]->isChecked() && !items[5]->isChecked() && items[6]->isChecked());
        QCOMPARE(FForm->ActiveQuestWindow(), third);

        items[4]->trigger();
        QCOMPARE(FForm->ActiveQuestWindow(), FForm->QuestWindows()[0]);
        FForm->RefreshWindowMenu();
        // Fetched again after the refresh, because the earlier list is a copy and need not match
        // what the menu holds now.
        items = FForm->WindowsMenu()->actions();
        QVERIFY(items[4]->isChecked() && !items[6]->isChecked());
    }

    // Windows 1 to 9 are chosen with their digit; from 10 on the entries have
    // no mnemonic, and an "&" in a caption shows as it is, taking none.
    void windowListMnemonicsBeyondNine() {
        for (int k = 1; k <= 11; ++k)
            AddWindow(k == 10 ? QStringLiteral("R&D") : QStringLiteral("Q%1").arg(k));
        // Everything before the window entries, three commands and the separator, is cut off
        // below, so window k is at items[k - 1].
        FForm->RefreshWindowMenu();
        const QList<QAction*> items = FForm->WindowsMenu()->actions().mid(4);
        QCOMPARE(items.size(), 11);
        for (int k = 1; k <= 11; ++k) {
            const QAction* item = items[k - 1];
            const QString caption = k == 10 ? QStringLiteral("R&D") : QStringLiteral("Q%1").arg(k);
            // iconText is the text as shown, without the mnemonic marks.
            QCOMPARE(item->iconText(), QStringLiteral("%1 %2").arg(k).arg(caption));
            // Key_0 + k gives the digit key, so window 3 answers to Alt+3. Window 10 is "R&D": if
            // its "&" were passed on unescaped, the entry would have the mnemonic Alt+D instead of
            // none.
            QCOMPARE(QKeySequence::mnemonic(item->text()),
                     k < 10 ? QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + k)) : QKeySequence());
        }
    }

    // Tile beyond three windows: about as many columns as rows, filled in the
    // order the windows were opened, top to bottom; the columns that get a
    // window more are the last ones.
    void tileFillsColumnsInOrder_data() {
        // The list gives both the number of columns and, as its sum, the number of windows. In
        // these rows the column count is the square root rounded up: 7 gives 3 columns of 2 with
        // one window over, which goes to the last, so {2, 2, 3}; 10 gives 4 columns with two over,
        // so {2, 2, 3, 3}.
        QTest::addColumn<QList<int>>("heights"); // windows per column
        QTest::newRow("1") << QList<int>{1};
        QTest::newRow("2") << QList<int>{1, 1};
        QTest::newRow("4") << QList<int>{2, 2};
        QTest::newRow("5") << QList<int>{1, 2, 2};
        QTest::newRow("6") << QList<int>{2, 2, 2};
        QTest::newRow("7") << QList<int>{2, 2, 3};
        QTest::newRow("10") << QList<int>{2, 2, 3, 3};
    }
    void tileFillsColumnsInOrder() {
        QFETCH(QList<int>, heights);
        FForm->resize(900, 600);
        FForm->show();
        int count = 0;
        for (int rows : heights)
            count += rows;
        for (int k = 1; k <= count; ++k)
            AddWindow(QStringLiteral("Q%1").arg(k));
        FForm->MenuItemTile()->trigger();
        const QRect area = FForm->MdiArea()->viewport()->rect();
        const QList<QMdiSubWindow*> windows =
            FForm->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        const int columns = int(heights.size());
        int index = 0;
        int left = area.left();
        for (int column = 0; column < columns; ++column) {
            int top = area.top();
            // The first window of a column sets its width; the others must match it exactly, while
            // different columns may differ by a pixel.
            const int width = windows[index]->width();
            // The area need not divide evenly: 898 pixels in 4 columns give 224 with 2 left over,
            // so a width of 224 or 225 passes. The running "left" and "top" still demand that
            // neighbours touch without gap or overlap.
            QVERIFY(qAbs(width - area.width() / columns) <= 1);
            for (int row = 0; row < heights[column]; ++row, ++index) {
                const QRect frame = windows[index]->geometry();
                QCOMPARE(frame.left(), left);
                QCOMPARE(frame.top(), top);
                QCOMPARE(frame.width(), width);
                QVERIFY(qAbs(frame.height() - area.height() / heights[column]) <= 1);
                top = frame.bottom() + 1;
            }
            // The bottom of a QRect is its last pixel row, one less than top plus height, hence
            // the + 1. The column must end exactly at the area's edge, so leftover pixels have to
            // be given to some window.
            QCOMPARE(top, area.bottom() + 1);
            left += width;
        }
        QCOMPARE(left, area.right() + 1);
    }

    // Arrange Icons: rows along the bottom from the left; an icon that would
    // pass the right edge starts a row above, one that just fits does not.
    void arrangeIconsStartsARowAboveWhenOneIsFull() {
        FForm->resize(900, 600);
        FForm->show();
        for (int k = 1; k <= 7; ++k)
            AddWindow(QStringLiteral("Q%1").arg(k));
        const QList<QMdiSubWindow*> windows =
            FForm->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* window : windows)
            window->showMinimized();
        // Minimized windows have their own size, so it is measured only after all of them have
        // been minimized.
        const QSize icon = windows[0]->size();
        // Room for exactly three icons in a row.
        const int spare = FForm->width() - FForm->MdiArea()->viewport()->width();
        // "spare" is what the frame needs beside the viewport. Adding it to three icon widths
        // makes the third icon end exactly at the right edge, the borderline between fitting and
        // starting a new row.
        FForm->resize(spare + 3 * icon.width(), 600);
        QTRY_COMPARE(FForm->MdiArea()->viewport()->width(), 3 * icon.width());
        // All icons start on one spot, so the positions checked below can come only from the
        // command.
        for (QMdiSubWindow* window : windows)
            window->move(5, 5);
        FForm->MenuItemArrangeIcons()->trigger();
        const QRect area = FForm->MdiArea()->viewport()->rect();
        for (int k = 0; k < windows.size(); ++k) {
            QCOMPARE(windows[k]->size(), icon);
            // Columns count from the left and rows from the bottom. For the fifth window k is 4:
            // column 4 % 3 = 1, row 4 / 3 = 1, so it stands one icon width in and its top is two
            // icon heights above the lower edge. The seventh is alone in the third row.
            QCOMPARE(windows[k]->pos(), QPoint(area.left() + (k % 3) * icon.width(),
                                               area.bottom() + 1 - (k / 3 + 1) * icon.height()));
        }
    }

    // Three windows are the exception to the near-square grid: one row of three columns, each as
    // high as the whole area.
    void tileSetsThreeWindowsSideBySide() {
        ShowThreeWindows();
        FForm->MenuItemTile()->trigger();
        const QRect area = FForm->MdiArea()->viewport()->rect();
        const QList<QMdiSubWindow*> windows =
            FForm->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        int left = area.left();
        for (QMdiSubWindow* window : windows) {
            const QRect frame = window->geometry();
            QCOMPARE(frame.left(), left);
            QCOMPARE(frame.top(), area.top());
            QCOMPARE(frame.height(), area.height());
            QVERIFY(qAbs(frame.width() - area.width() / 3) <= 1);
            left = frame.right() + 1;
        }
        QCOMPARE(left, area.right() + 1);
    }

    void cascadeStepsTheWindowsDown() {
        ShowThreeWindows();
        // Tiling first puts all three at the same height, so the rising y checked below must come
        // from the cascade. Stacking order runs from back to front, so each window has to lie
        // right of and below the one behind it.
        FForm->MenuItemTile()->trigger();
        FForm->MenuItemCascade()->trigger();
        const QList<QMdiSubWindow*> windows =
            FForm->MdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (int i = 1; i < windows.size(); ++i) {
            QVERIFY(windows[i]->x() > windows[i - 1]->x());
            QVERIFY(windows[i]->y() > windows[i - 1]->y());
        }
    }

    void arrangeIconsLinesTheMinimizedWindowsAlongTheBottom() {
        ShowThreeWindows();
        const QList<QMdiSubWindow*> windows =
            FForm->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        windows[0]->showMinimized();
        windows[2]->showMinimized();
        // The third window is moved left of the first, yet the first must end up in the corner:
        // the icons are lined up in the order of creation, not by where they were.
        windows[0]->move(300, 10);
        windows[2]->move(20, 200);
        FForm->MenuItemArrangeIcons()->trigger();
        const QRect area = FForm->MdiArea()->viewport()->rect();
        QCOMPARE(windows[0]->pos(), QPoint(area.left(), area.bottom() + 1 - windows[0]->height()));
        QCOMPARE(windows[2]->pos(), QPoint(windows[0]->geometry().right() + 1, windows[0]->y()));
        QVERIFY(!windows[1]->isMinimized());
    }

    // "left" counts the windows still open afterwards. In "second refuses" it is 2 of 3: Q1 agreed
    // and is already closed when Q2 stops the exit, and Q3 is never asked.
    void exitAsksEachWindowAndStopsAtTheFirstRefusal_data() {
        QTest::addColumn<QList<bool>>("allow");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("closed");
        QTest::newRow("no windows") << QList<bool>{} << QStringList{} << 0 << true;
        QTest::newRow("all allow")
            << QList<bool>{true, true, true}
            << QStringList{QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")} << 0
            << true;
        QTest::newRow("second refuses")
            << QList<bool>{true, false, true}
            << QStringList{QStringLiteral("Q1"), QStringLiteral("Q2")} << 2 << false;
        QTest::newRow("first refuses")
            << QList<bool>{false, true} << QStringList{QStringLiteral("Q1")} << 2 << false;
    }

    void exitAsksEachWindowAndStopsAtTheFirstRefusal() {
        QFETCH(QList<bool>, allow);
        QFETCH(QStringList, asked);
        QFETCH(int, left);
        QFETCH(bool, closed);
        FForm->show();
        std::vector<QString> log;
        for (int i = 0; i < allow.size(); ++i) {
            TFakeQuestWindow* window = AddWindow(QStringLiteral("Q%1").arg(i + 1));
            window->AllowClose = allow[i];
            // All windows write to one shared log, so it shows the order in which they were asked
            // as well as which ones were.
            window->AskLog = &log;
        }
        QSignalSpy closedSpy(FForm.get(), &TMainForm::FrameClosed);
        FForm->MenuItemExit()->trigger();
        QTRY_COMPARE(QStringList(log.begin(), log.end()), asked);
        QTRY_COMPARE(closedSpy.count(), closed ? 1 : 0);
        QCOMPARE(FForm->QuestWindows().size(), left);
        QCOMPARE(FForm->isVisible(), !closed);
    }

    void theCloseBoxAsksLikeExit() {
        FForm->show();
        TFakeQuestWindow* window = AddWindow(QStringLiteral("Q1"));
        window->AllowClose = false;
        // close() returns false when the close is refused, and the single question shows that the
        // window was asked once and not once more for the frame.
        QVERIFY(!FForm->close());
        QCOMPARE(window->CloseQuestions, 1);
        QVERIFY(FForm->isVisible());
        window->AllowClose = true;
        QVERIFY(FForm->close());
        QCOMPARE(FForm->QuestWindows().size(), 0);
    }

    void ctrlXCutsInATextFieldAndExitsElsewhere_data() {
        QTest::addColumn<bool>("inField");
        QTest::newRow("focus in a text field: Cut") << true;
        QTest::newRow("focus elsewhere: Exit") << false;
    }

    void ctrlXCutsInATextFieldAndExitsElsewhere() {
        QFETCH(bool, inField);
        FForm->show();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        TFakeQuestWindow* window = AddWindow(QStringLiteral("Q1"));
        window->Modified = true;
        // The refusal keeps the frame open in both rows and makes an exit attempt visible as a
        // close question, so the two outcomes can be told apart without losing the frame.
        window->AllowClose = false;
        // The child's own menu has no Exit here; the frame's is used alone.
        delete window->FileMenu;
        window->FileMenu = nullptr;
        QTRY_COMPARE(BarMenus()[0], FForm->FileMenu()->menuAction());
        window->Field->setText(QStringLiteral("abc"));
        window->Field->selectAll();
        // The key is the same and only the receiving widget differs. A focused line edit claims
        // the standard editing keys before shortcuts are matched, so Ctrl+X reaches Exit only from
        // elsewhere.
        QWidget* target = inField ? static_cast<QWidget*>(window->Field) : FForm->MdiArea();
        QSignalSpy exits(FForm->MenuItemExit(), &QAction::triggered);
        QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);
        if (inField) {
            QCOMPARE(window->Field->text(), QString());
            QCOMPARE(exits.count(), 0);
            QCOMPARE(window->CloseQuestions, 0);
        } else {
            QCOMPARE(exits.count(), 1);
            QTRY_COMPARE(window->CloseQuestions, 1);
            QCOMPARE(window->Field->text(), QStringLiteral("abc"));
        }
        QVERIFY(FForm->isVisible());
    }

    // The number serves twice, as the index into the test's action array and as the TFrameCommand
    // value, so rows, array and enum must keep the same order.
    void commandsWithoutTheirWindowShowNotImplemented_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("New") << 0;
        QTest::newRow("Open Quest") << 1;
        QTest::newRow("Compute Hash") << 2;
        QTest::newRow("Update Hash Database") << 3;
    }

    void commandsWithoutTheirWindowShowNotImplemented() {
        QFETCH(int, command);
        TNotImplemented box(FForm.get());
        NotImplemented = &box;
        QAction* actions[] = {FForm->MenuItemNew(), FForm->MenuItemLoad(), FForm->MenuItemHash(),
                              FForm->MenuItemUpdateHash()};
        actions[command]->trigger();
        QCOMPARE(FRunner->Titles, std::vector<QString>{QStringLiteral("Not Implemented")});

        int runs = 0;
        // Once a command is set it replaces the "Not Implemented" box: the function runs once and
        // Titles still holds just the one entry from before.
        FForm->SetCommand(static_cast<TFrameCommand>(command), [&] { ++runs; });
        actions[command]->trigger();
        QCOMPARE(runs, 1);
        QCOMPARE(FRunner->Titles.size(), size_t(1));

        // A command that raises reaches the default error box, not Qt.
        FForm->SetCommand(static_cast<TFrameCommand>(command),
                          [] { throw Exception("EFileError : no such quest"); });
        actions[command]->trigger();
        QCOMPARE(FBoxes->Shown.size(), size_t(1));
        // The shown text has a full stop that the thrown message lacks, so the box adds it.
        QCOMPARE(FBoxes->Shown[0].Text, std::string("EFileError : no such quest."));
        NotImplemented = nullptr;
    }
};

// Written out in full so that the tests run under TLanternApplication, the program's own
// application class; the last check above relies on its handling of an exception raised by a
// command.
int main(int argc, char** argv) {
    return GuiTest::Run<TLanternApplication, TMainFormTest>(argc, argv);
}

#include "TMainFormTest.moc"
