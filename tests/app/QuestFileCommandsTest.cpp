// The quest window as a document inside the real main window: new, open,
// save, save as, close and Exit with each answer, the status bar's
// "Modified" following the active window, and the written files compared
// byte for byte with files the command-line tool built from JSON.

#include "GuiTestMain.h"
#include "QtText.h"
#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "CQuestNameBox.h"
#include "TListBox.h"
#include "TMaskEdit.h"
#include "TModalRunner.h"
#include "TQtFileDialog.h"
#include "TQuestWindowCommands.h"
#include "TRecordPage.h"
#include "TTitlePanel.h"
#include "main.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

class QuestFileCommandsTest : public QObject, private TFrameFixture {
    Q_OBJECT

  private:
    // As the editor hands a path to the core.
    static std::string S(const QString& path) { return PathFromQString(path); }
    // "&Open Quest" answered with the path as the editor's own dialog gives
    // it (native separators), which these tests compare saved paths with.
    TChildForm* OpenNative(const QString& path) {
        Dialogs->Answers.push_back(S(path));
        Frame->MenuItemLoad()->trigger();
        return qobject_cast<TChildForm*>(Frame->ActiveQuestWindow());
    }

    QAction* Item(TChildForm* window, const char* name) const {
        return window->FileMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // The fixture file at name, without a symbol table (so opening asks nothing).
    QString PutQuest(const QString& name, QJsonObject document = QuestFiles::Empty()) {
        const QString path = PathOf(name);
        return QuestFiles::Import(document, path) ? path : QString();
    }

    static QJsonObject OneFlag() {
        QJsonObject document = QuestFiles::Empty();
        document[QStringLiteral("Flags")] =
            QJsonArray{QJsonObject{{"Index", 7}, {"IsGlobal", 0}, {"GlobalRef", 0}, {"Hash", 0}}};
        return document;
    }

    // A change the quest holds: one more Flag record, inserted on its page.
    // False when the quest did not become Modified.
    [[nodiscard]] static bool Change(TChildForm* window) {
        TRecordPage* page = window->RecordPage(10);
        window->Pages()->setCurrentWidget(page);
        window->EnterSheet(page);
        QTest::mouseClick(page->InsertButton(), Qt::LeftButton);
        return window->Modified();
    }

    QStringList QuestFilesInFolder() const {
        return QDir(Dir->path())
            .entryList({QStringLiteral("*.qbn"), QStringLiteral("*.QBN")}, QDir::Files, QDir::Name);
    }

  private slots:
    void init() {
        QVERIFY(StartFrame());
        Runner->Titles.clear();
        Boxes->Shown.clear();
    }

    void cleanup() { StopFrame(); }

    // The window's own File menu stands in the menu bar while it is active.
    void fileMenu_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("new") << "MenuItemNew"
                             << "&New"
                             << "Ctrl+N";
        QTest::newRow("open") << "MenuItemOpen"
                              << "&Open Quest"
                              << "Ctrl+O";
        QTest::newRow("save") << "MenuItemSave"
                              << "&Save Quest"
                              << "Ctrl+Q";
        QTest::newRow("save as") << "MenuItemSaveAs"
                                 << "Save Quest &As..."
                                 << "Ctrl+S";
        QTest::newRow("close") << "MenuItemClose"
                               << "Close"
                               << "Ctrl+W";
        QTest::newRow("exit") << "MenuItemExit"
                              << "E&xit"
                              << "Ctrl+X";
    }
    void fileMenu() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        Frame->MenuItemNew()->trigger();
        TChildForm* window = Windows().value(0);
        QVERIFY(window);
        QCOMPARE(Frame->menuBar()->actions().first()->menu(), window->FileMenu());
        QCOMPARE(window->FileMenu()->title(), QStringLiteral("File"));
        QAction* item = Item(window, name.toLatin1().constData());
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut().toString(), shortcut);
        // The design's items in their order, the two Compare items before
        // Close, and the separator right before Exit.
        QStringList names;
        for (QAction* action : window->FileMenu()->actions())
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        QCOMPARE(names, (QStringList{"MenuItemNew", "MenuItemOpen", "MenuItemSave",
                                     "MenuItemSaveAs", "MenuItemCompareSaved",
                                     "MenuItemCompareFile", "MenuItemClose", "-", "MenuItemExit"}));
    }

    void newTwice() {
        Frame->MenuItemNew()->trigger();
        Item(Windows().value(0), "MenuItemNew")->trigger();
        QCOMPARE(Windows().size(), 2);
        for (TChildForm* window : Windows()) {
            QCOMPARE(window->windowTitle(), QStringLiteral("A0A00Y00"));
            QVERIFY(window->FileName().empty());
            QVERIFY(!window->Modified());
            QCOMPARE(window->Pages()->currentIndex(), 0);
        }
        QCOMPARE(Frame->StatusPanelText(0), QString());
        QVERIFY(Boxes->Shown.empty());
    }

    // "&Save Quest" on a new quest asks for a name, proposing A0A00Y00.qbn.
    void savingANewQuest() {
        Frame->MenuItemNew()->trigger();
        TChildForm* window = Windows().value(0);
        QVERIFY(Change(window));
        QCOMPARE(Frame->StatusPanelText(0), QStringLiteral("Modified"));
        Dialogs->Answers.push_back(S(PathOf(QStringLiteral("A0A00Y00.qbn"))));
        Item(window, "MenuItemSave")->trigger();
        QCOMPARE(Dialogs->Asked.size(), std::size_t(1));
        QVERIFY(Dialogs->Asked[0].Save);
        QCOMPARE(Dialogs->Asked[0].Proposed, std::string("A0A00Y00.qbn"));
        QCOMPARE(QuestFiles::Read(PathOf(QStringLiteral("A0A00Y00.qbn"))), Expected([] {
                     QJsonObject d = QuestFiles::Empty();
                     d[QStringLiteral("Flags")] = QJsonArray{
                         QJsonObject{{"Index", 0}, {"IsGlobal", 0}, {"GlobalRef", 0}, {"Hash", 0}}};
                     return d;
                 }()));
        QCOMPARE(window->windowTitle(), QStringLiteral("A0A00Y00"));
        QVERIFY(!window->Modified());
        QCOMPARE(Frame->StatusPanelText(0), QString());
    }

    // Opening takes the quest name from the file name; saving writes the
    // name rebuilt from it. Case alone does not make another file.
    void savingUnderTheRebuiltName_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("written");
        QTest::newRow("lower case") << "A0A00Y07.qbn"
                                    << "A0A00Y07" << QStringList{"A0A00Y07.qbn"} << "A0A00Y07.qbn";
        QTest::newRow("upper case, same file")
            << "A0A00Y07.QBN"
            << "A0A00Y07" << QStringList{"A0A00Y07.QBN"} << "A0A00Y07.QBN";
        QTest::newRow("given B is no entry: Y")
            << "A0A00B07.QBN"
            << "A0A00Y07" << QStringList{"A0A00B07.QBN", "A0A00Y07.qbn"} << "A0A00Y07.qbn";
    }
    void savingUnderTheRebuiltName() {
        QFETCH(QString, opened);
        QFETCH(QString, caption);
        QFETCH(QStringList, after);
        QFETCH(QString, written);
        const QString path = PutQuest(opened);
        const QByteArray original = QuestFiles::Read(path);
        TChildForm* window = OpenNative(path);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->FileName(), S(path));
        QVERIFY(Change(window));
        Item(window, "MenuItemSave")->trigger();
        QVERIFY(Dialogs->Asked.size() == 1); // the open dialog only
        QCOMPARE(QuestFilesInFolder(), after);
        QCOMPARE(window->FileName(), S(PathOf(written)));
        QVERIFY(!window->Modified());
        QJsonObject changed = QuestFiles::Empty();
        changed[QStringLiteral("Flags")] =
            QJsonArray{QJsonObject{{"Index", 0}, {"IsGlobal", 0}, {"GlobalRef", 0}, {"Hash", 0}}};
        QCOMPARE(QuestFiles::Read(PathOf(written)), Expected(changed));
        if (written != opened)
            QCOMPARE(QuestFiles::Read(path), original);
    }

    // A renamed quest saves under its new name, and asks before replacing a
    // different quest of that name.
    void renamedQuest_data() {
        QTest::addColumn<bool>("otherExists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("no file of the new name") << false << int(TMsgResult::OK) << true;
        QTest::newRow("replace: yes") << true << int(TMsgResult::Yes) << true;
        QTest::newRow("replace: no") << true << int(TMsgResult::No) << false;
    }
    void renamedQuest() {
        QFETCH(bool, otherExists);
        QFETCH(int, answer);
        QFETCH(bool, written);
        const QString path = PutQuest(QStringLiteral("A0A00Y07.qbn"), OneFlag());
        const QByteArray original = QuestFiles::Read(path);
        const QString renamed = PathOf(QStringLiteral("A0A00Y08.qbn"));
        if (otherExists)
            QVERIFY(QuestFiles::Import(QuestFiles::Empty(), renamed));
        const QByteArray other = QuestFiles::Read(renamed);
        TChildForm* window = OpenNative(path);
        QVERIFY(window);

        TMaskEdit* number = window->QuestNameBox()->QuestNumberEdit;
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClick(number, Qt::Key_Home);
        QTest::keyClicks(number, QStringLiteral("08"));
        QCOMPARE(window->windowTitle(), QStringLiteral("A0A00Y08"));
        QVERIFY(!window->Modified());
        QCOMPARE(Frame->StatusPanelText(0), QString());

        Boxes->Answers = {static_cast<TMsgResult>(answer)};
        Item(window, "MenuItemSave")->trigger();
        QCOMPARE(Boxes->Shown.size(), std::size_t(otherExists ? 1 : 0));
        if (otherExists) {
            QCOMPARE(Boxes->Shown[0].Text,
                     std::string("A0A00Y08.qbn already exists.\nDo you want to replace it?"));
            QCOMPARE(Boxes->Shown[0].Buttons, TMsgButtons::YesNo);
        }
        QCOMPARE(QuestFiles::Read(path), original);
        QCOMPARE(QuestFiles::Read(renamed), written ? original : other);
        QCOMPARE(window->FileName(), S(written ? renamed : path));
    }

    void saveAsAnotherName() {
        const QString path = PutQuest(QStringLiteral("A0A00Y07.qbn"), OneFlag());
        TChildForm* window = OpenNative(path);
        QVERIFY(window);
        Dialogs->Answers.push_back(S(PathOf(QStringLiteral("test.qbn"))));
        Item(window, "MenuItemSaveAs")->trigger();
        QCOMPARE(Dialogs->Asked.back().Proposed, S(path));
        QCOMPARE(QuestFiles::Read(PathOf(QStringLiteral("test.qbn"))), QuestFiles::Read(path));
        QCOMPARE(window->windowTitle(), QStringLiteral("TEST"));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Text, std::string("Non Standard Quest Name"));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Quest Name: Warning"));
    }

    // A cancelled "Save Quest As..." writes nothing but keeps the rebuilt
    // bare name, so "&Save Quest" then writes into the working folder.
    void saveAsCancelledOnANewQuest() {
        Frame->MenuItemNew()->trigger();
        TChildForm* window = Windows().value(0);
        QVERIFY(Change(window));
        Item(window, "MenuItemSaveAs")->trigger();
        QCOMPARE(window->FileName(), std::string("A0A00Y00.qbn"));
        QVERIFY(window->Modified());
        QVERIFY(QuestFilesInFolder().isEmpty());
        Item(window, "MenuItemSave")->trigger();
        QCOMPARE(Dialogs->Asked.size(), std::size_t(1));
        QCOMPARE(QuestFilesInFolder(), QStringList{"A0A00Y00.qbn"});
        QVERIFY(!window->Modified());
    }

    // Closing with each answer. Yes whose save does not happen keeps the
    // window, still changed: closing it then would lose the changes.
    void closing_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveConfirmed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchanged") << false << int(TMsgResult::Cancel) << false << true << false;
        QTest::newRow("cancel") << true << int(TMsgResult::Cancel) << false << false << false;
        QTest::newRow("no") << true << int(TMsgResult::No) << false << true << false;
        QTest::newRow("yes, saved") << true << int(TMsgResult::Yes) << true << true << true;
        QTest::newRow("yes, dialog cancelled")
            << true << int(TMsgResult::Yes) << false << false << false;
    }
    void closing() {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, saveConfirmed);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        const QString path = PutQuest(QStringLiteral("A0A00Y07.qbn"), OneFlag());
        const QByteArray original = QuestFiles::Read(path);
        QPointer<TChildForm> window = OpenNative(path);
        QVERIFY(window);
        if (changed)
            QVERIFY(Change(window));
        Boxes->Answers = {static_cast<TMsgResult>(answer)};
        const QString saved = PathOf(QStringLiteral("A0A00Y09.qbn"));
        if (saveConfirmed)
            Dialogs->Answers.push_back(S(saved));
        Item(window, "MenuItemClose")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.isNull(), closed);
        QCOMPARE(Boxes->Shown.size(), std::size_t(changed ? 1 : 0));
        if (changed) {
            QCOMPARE(Boxes->Shown[0].Text, std::string("A0A00Y07 has been modified. Save it?"));
            QCOMPARE(Boxes->Shown[0].Caption, std::string("Confirm Close"));
            QCOMPARE(Boxes->Shown[0].Buttons, TMsgButtons::YesNoCancel);
            QCOMPARE(Boxes->Shown[0].Icon, TMsgIcon::None);
        }
        // Yes always shows the save dialog, even with a file name.
        QCOMPARE(Dialogs->Asked.size(), std::size_t(answer == int(TMsgResult::Yes) ? 2 : 1));
        QCOMPARE(QFile::exists(saved), written);
        QCOMPARE(QuestFiles::Read(path), original);
        if (!closed)
            QVERIFY(window->Modified());
    }

    // Exit asks each changed window in turn; a Cancel stops it with every
    // window open, the ones saved before staying saved.
    void exitWithTwoChangedWindows() {
        const QString first = PutQuest(QStringLiteral("A0A00Y01.qbn"), OneFlag());
        const QString second = PutQuest(QStringLiteral("A0A00Y02.qbn"), OneFlag());
        QPointer<TChildForm> a = OpenNative(first);
        QPointer<TChildForm> b = OpenNative(second);
        QVERIFY(a && b);
        QVERIFY(Change(a));
        QVERIFY(Change(b));
        QSignalSpy closedFrame(Frame.get(), &TMainForm::FrameClosed);

        Boxes->Answers = {TMsgResult::Yes, TMsgResult::Cancel};
        Dialogs->Answers.push_back(S(PathOf(QStringLiteral("A0A00Y01.qbn"))));
        Item(b, "MenuItemExit")->trigger();
        QTRY_COMPARE(Boxes->Shown.size(), std::size_t(2));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Boxes->Shown[0].Text, std::string("A0A00Y01 has been modified. Save it?"));
        QCOMPARE(Boxes->Shown[1].Text, std::string("A0A00Y02 has been modified. Save it?"));
        QVERIFY(b);
        QVERIFY(b->Modified());
        QCOMPARE(closedFrame.count(), 0);
        QJsonObject saved = OneFlag();
        QJsonArray flags = saved[QStringLiteral("Flags")].toArray();
        flags.insert(0, QJsonObject{{"Index", 8}, {"IsGlobal", 0}, {"GlobalRef", 0}, {"Hash", 0}});
        saved[QStringLiteral("Flags")] = flags;
        QCOMPARE(QuestFiles::Read(first), Expected(saved));
        QVERIFY(a);
        QVERIFY(!a->Modified());

        Boxes->Answers = {TMsgResult::No};
        Frame->MenuItemExit()->trigger();
        QTRY_COMPARE(closedFrame.count(), 1);
        QCOMPARE(Boxes->Shown.size(), std::size_t(3));
    }

    // Exit stops at a window whose save was cancelled: its changes stay.
    void exitStopsAtACancelledSave() {
        const QString path = PutQuest(QStringLiteral("A0A00Y01.qbn"), OneFlag());
        const QByteArray original = QuestFiles::Read(path);
        QPointer<TChildForm> window = OpenNative(path);
        QVERIFY(window);
        QVERIFY(Change(window));
        QSignalSpy closedFrame(Frame.get(), &TMainForm::FrameClosed);
        Boxes->Answers = {TMsgResult::Yes};
        Frame->MenuItemExit()->trigger();
        QTRY_COMPARE(Boxes->Shown.size(), std::size_t(1));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window);
        QVERIFY(window->Modified());
        QCOMPARE(closedFrame.count(), 0);
        QCOMPARE(QuestFiles::Read(path), original);
    }

    // The status bar's "Modified" is that of the active window.
    // A click on a record page's tab shows its records at once: the focus
    // would otherwise stay on the MDI subwindow and the page stay empty.
    void clickingATabShowsThePage() {
        QJsonObject document = OneFlag();
        TChildForm* window = OpenNative(PutQuest(QStringLiteral("A0A00Y07.qbn"), document));
        QVERIFY(window);
        QTabWidget* pages = window->Pages();
        TRecordPage* flags = window->RecordPage(10);
        // A window system may leave the focus outside the pages (on the
        // subwindow itself) once the window is activated.
        QApplication::focusWidget()->clearFocus();
        QTRY_VERIFY(!QApplication::focusWidget());
        User::ClickTab(pages, pages->tabText(pages->indexOf(flags)));
        QTRY_COMPARE(flags->List()->LineCount(), 2);
        QVERIFY(flags->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(flags->List()->SelectedLine(), 0);
        QCOMPARE(flags->Title()->text(), QStringLiteral("1 Flag(s)"));
        // Walking the tabs with the keys leaves the focus on the tabs.
        pages->tabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pages->tabBar(), Qt::Key_Left);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), pages->tabBar());
    }

    void modifiedFollowsTheActiveWindow() {
        Frame->MenuItemNew()->trigger();
        Frame->MenuItemNew()->trigger();
        TChildForm* a = Windows().value(0);
        TChildForm* b = Windows().value(1);
        QVERIFY(Change(b));
        QCOMPARE(Frame->StatusPanelText(0), QStringLiteral("Modified"));
        Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
        QTRY_COMPARE(Frame->StatusPanelText(0), QString());
        Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        QTRY_COMPARE(Frame->StatusPanelText(0), QStringLiteral("Modified"));
        QCOMPARE(Frame->menuBar()->actions().first()->menu(), b->FileMenu());
    }

    // A file that cannot be read: the error, naming the file, is shown and no
    // window is left without a quest to edit.
    void openingAFileThatFails_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("too short") << QByteArray(10, '\0') << "EEndOfFile";
        QTest::newRow("missing") << QByteArray() << "EFileError";
    }
    void openingAFileThatFails() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = PathOf(QStringLiteral("A0A00Y07.qbn"));
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QVERIFY(!OpenNative(path));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Windows().isEmpty());
        QCOMPARE(Frame->MdiArea()->subWindowList().size(), 0);
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        const QString text = QString::fromStdString(Boxes->Shown[0].Text);
        QVERIFY2(text.contains(message), Boxes->Shown[0].Text.c_str());
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), Boxes->Shown[0].Text.c_str());
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Lantern 95"));
    }

    // The quest name is the file name less its last four characters; a name
    // too short to have them is taken whole.
    void questNameFromFileName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("warned");
        QTest::newRow("standard") << "A0A00Y07.qbn"
                                  << "A0A00Y07" << false;
        QTest::newRow("lower case") << "b0c11y42.qbn"
                                    << "B0C11Y42" << false;
        QTest::newRow("no extension") << "A0A00Y0712"
                                      << "A0A00Y" << true;
        QTest::newRow("three characters") << "abc"
                                          << "ABC" << true;
        QTest::newRow("one character") << "q"
                                       << "Q" << true;
        QTest::newRow("four characters") << "abcd"
                                         << "" << true;
    }
    void questNameFromFileName() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(bool, warned);
        const QString path = PutQuest(file, OneFlag());
        TChildForm* window = OpenNative(path);
        QVERIFY(window);
        QCOMPARE(window->QuestNameBox()->QuestName(), name);
        QCOMPARE(window->windowTitle(), name);
        QCOMPARE(Boxes->Shown.size(), std::size_t(warned ? 1 : 0));
    }

    // Sections laid out in another order read the same; saving lays them out
    // in order again.
    void sectionsOutOfOrder() {
        const QString canonical = PutQuest(QStringLiteral("canonical.qbn"), QuestFiles::Fixture());
        const QString path = PathOf(QStringLiteral("A0A00Y07.qbn"));
        QVERIFY(QuestFiles::Reversed(canonical, path));
        QVERIFY(QuestFiles::Read(path) != QuestFiles::Read(canonical));
        TChildForm* window = OpenNative(path);
        QVERIFY(window);
        QCOMPARE(window->QBNFile()->Section(9)->Count(), 2u);
        window->SaveQuest();
        QCOMPARE(QuestFiles::Read(path), QuestFiles::Read(canonical));
    }

    // Fields typed but not committed are not part of the quest.
    void uncommittedEditsAreNotSaved() {
        const QString path = PutQuest(QStringLiteral("A0A00Y07.qbn"), OneFlag());
        const QByteArray original = QuestFiles::Read(path);
        TChildForm* window = OpenNative(path);
        TRecordPage* page = window->RecordPage(10);
        window->Pages()->setCurrentWidget(page);
        window->EnterSheet(page);
        User::TypeHex(window->findChild<QWidget*>(QStringLiteral("FlagGlobalRefEdit")),
                      QStringLiteral("55"));
        QVERIFY(page->Changed);
        window->SaveQuest();
        QCOMPARE(QuestFiles::Read(path), original);
    }

    // A write that fails leaves the quest modified, so closing still asks.
    void failedWriteKeepsModified() {
        Frame->MenuItemNew()->trigger();
        TChildForm* window = Windows().value(0);
        QVERIFY(Change(window));
        Dialogs->Answers.push_back(S(PathOf(QStringLiteral("missing/A0A00Y00.qbn"))));
        QVERIFY(!window->SaveQuestAs());
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Lantern 95"));
        QVERIFY(window->Modified());
        QCOMPARE(Frame->StatusPanelText(0), QStringLiteral("Modified"));
    }

    // The real dialogs: their settings, and an upper-case quest file shows in
    // the open dialog on a case-sensitive file system.
    void qtDialogs() {
        const QString upper = PutQuest(QStringLiteral("A0A00Y07.QBN"));
        PutQuest(QStringLiteral("b0a00y07.qbn"));
        QFile other(PathOf(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        std::unique_ptr<QFileDialog> open = TQtFileDialog::MakeOpenDialog(nullptr);
        QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
        open->setOption(QFileDialog::DontUseNativeDialog);
        open->setDirectory(Dir->path());
        open->show();
        auto* view = open->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        QStringList shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                shown.clear();
                for (int k = 0; k < view->model()->rowCount(view->rootIndex()); ++k)
                    shown << view->model()->index(k, 0, view->rootIndex()).data().toString();
                return shown.size() == 2;
            }(),
            5000);
        shown.sort();
        QCOMPARE(shown, (QStringList{"A0A00Y07.QBN", "b0a00y07.qbn"}));
        open->hide();

        std::unique_ptr<QFileDialog> save = TQtFileDialog::MakeSaveDialog(nullptr, S(upper));
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->defaultSuffix(), QStringLiteral("qbn"));
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));

        // Through the modal seam: the answer comes back as an 8-bit path.
        TQtFileDialog dialogs;
        Runner->Answer = [&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.selectFile(upper);
            return int(QDialog::Accepted);
        };
        QCOMPARE(dialogs.OpenQuestFile(), std::optional<std::string>(S(upper)));
        Runner->Answer = [](QDialog&) { return int(QDialog::Rejected); };
        QCOMPARE(dialogs.SaveQuestFile("A0A00Y00.qbn"), std::optional<std::string>());
    }
};

LANTERN_GUI_TEST_MAIN(QuestFileCommandsTest)
#include "QuestFileCommandsTest.moc"
