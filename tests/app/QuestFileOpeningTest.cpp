// Quest files opened by name in the real main window: the command line, a
// drop on the frame and the "Recent Quests" list of both File menus. Quest
// files come from the command-line tool.

#include "GuiTestMain.h"
#include "QtText.h"
#include "QuestWindowFixture.h"

#include "COptions.h"
#include "CommandLine.h"
#include "QuestFileOpening.h"
#include "TLanternApplication.h"
#include "TListBox.h"
#include "TModalRunner.h"
#include "TQuestWindowCommands.h"
#include "TRecentQuestsMenu.h"
#include "TRecordPage.h"
#include "main.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

Q_DECLARE_METATYPE(TCommandLine::TAction)

class QuestFileOpeningTest : public QObject, private TFrameFixture {
    Q_OBJECT

  private:
    // As the editor hands a path to the core.
    static std::string S(const QString& path) { return PathFromQString(path); }
    QString IniFile() const { return PathOf(QStringLiteral("Lantern.ini")); }

    QStringList Captions() const {
        QStringList captions;
        for (QWidget* window : Frame->QuestWindows())
            captions << window->windowTitle();
        return captions;
    }

    // A quest file without records at name in the test folder; the first one
    // is built by the tool, the others are copies of it.
    QString PutQuest(const QString& name) {
        const QString model = PathOf(QStringLiteral("model/A0A00Y00.qbn"));
        if (!QFile::exists(model)) {
            QDir().mkpath(PathOf(QStringLiteral("model")));
            if (!QuestFiles::Import(QuestFiles::Empty(), model))
                return {};
        }
        const QString path = PathOf(name);
        QFile::remove(path);
        return QFile::copy(model, path) ? path : QString();
    }

    static QMenu* RecentIn(QMenu* fileMenu) {
        for (QAction* action : fileMenu->actions())
            if (action->menu() && action->text() == QStringLiteral("&Recent Quests"))
                return action->menu();
        return nullptr;
    }

    static QStringList Entries(QMenu* recent) {
        QStringList entries;
        for (QAction* action : recent->actions())
            entries << action->text();
        return entries;
    }

    // What each entry should read for these files, newest first.
    static QStringList EntriesFor(const QStringList& paths) {
        QStringList entries;
        for (int k = 0; k < paths.size(); ++k)
            entries << QStringLiteral("&%1 %2").arg(k + 1).arg(QDir::toNativeSeparators(paths[k]));
        return entries;
    }

    // The captions of a menu's items, separators as "-".
    static QStringList Items(QMenu* menu) {
        QStringList items;
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return items;
    }

    static void Drop(QWidget* target, const QList<QUrl>& urls, bool* enterAccepted,
                     bool* dropAccepted) {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        *enterAccepted = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        *dropAccepted = drop.isAccepted();
    }

  private slots:
    void init() {
        QVERIFY(StartFrame([](TMainForm& frame) { InstallQuestFileOpening(frame); }));
        Boxes->Shown.clear();
    }

    void cleanup() {
        StopFrame();
        QVERIFY(!RecentQuestsMenu());
    }

    void commandLine_data() {
        using A = TCommandLine::TAction;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TCommandLine::TAction>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << QStringList{} << A::Run << QStringList{} << QString();
        QTest::newRow("files in order") << QStringList{"b.qbn", "a.QBN", "b.qbn"} << A::Run
                                        << QStringList{"b.qbn", "a.QBN", "b.qbn"} << QString();
        QTest::newRow("help") << QStringList{"a.qbn", "--help"} << A::Help << QStringList{"a.qbn"}
                              << QString();
        QTest::newRow("-h") << QStringList{"-h"} << A::Help << QStringList{} << QString();
        QTest::newRow("help wins over version and unknown options")
            << QStringList{"--version", "--bogus", "--help"} << A::Help << QStringList{}
            << QString("unknown option '--bogus'");
        QTest::newRow("version") << QStringList{"--version"} << A::Version << QStringList{}
                                 << QString();
        QTest::newRow("unknown option") << QStringList{"a.qbn", "-x", "--y"} << A::Error
                                        << QStringList{"a.qbn"} << QString("unknown option '-x'");
        QTest::newRow("after -- everything is a file")
            << QStringList{"--", "--help", "-x"} << A::Run << QStringList{"--help", "-x"}
            << QString();
        QTest::newRow("a lone dash is a file")
            << QStringList{"-"} << A::Run << QStringList{"-"} << QString();
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(TCommandLine::TAction, action);
        QFETCH(QStringList, files);
        QFETCH(QString, error);
        std::vector<std::string> given;
        for (const QString& argument : arguments)
            given.push_back(argument.toStdString());
        const TCommandLine line = ParseCommandLine(given);
        QCOMPARE(line.Action, action);
        QStringList parsed;
        for (const std::string& file : line.Files)
            parsed << QString::fromStdString(file);
        QCOMPARE(parsed, files);
        QCOMPARE(QString::fromStdString(line.Error), error);
    }

    // As start-up opens the files named on the command line: each in its own
    // window, the one that cannot be read with its error box, the next one
    // still opened; relative names are made absolute, as the open dialog's.
    void namedFilesOpenEachInItsWindow() {
        const QString first = PutQuest(QStringLiteral("A0A00Y01.qbn"));
        const QString second = PutQuest(QStringLiteral("B0B00Y02.QBN"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        OpenQuestFiles(*Frame, {"A0A00Y01.qbn", S(PathOf(QStringLiteral("gone.qbn"))), S(second)});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(Captions(), (QStringList{"A0A00Y01", "B0B00Y02"}));
        QCOMPARE(Frame->MdiArea()->subWindowList().size(), 2);
        QCOMPARE(Windows()[0]->FileName(), S(first));
        QCOMPARE(Windows()[1]->FileName(), S(second));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QVERIFY2(Boxes->Shown[0].Text.rfind("EFileError", 0) == 0, Boxes->Shown[0].Text.c_str());
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Lantern 95"));
        QCOMPARE(Boxes->Shown[0].Icon, TMsgIcon::Error);
        // The last one opened is the active window.
        QCOMPARE(Frame->ActiveQuestWindow(), Windows()[1]);
    }

    // The whole start-up with files named: the start-up box, the frame, then
    // a window for each file that can be read and one error box for the
    // other, all before the message loop runs.
    void startupOpensTheNamedFiles() {
        Frame.reset();
        MainForm = nullptr;
        const QString first = PutQuest(QStringLiteral("A0A00Y01.qbn"));
        const QString second = PutQuest(QStringLiteral("B0B00Y02.qbn"));
        Runner->Titles.clear();
        auto& app = *static_cast<TLanternApplication*>(qApp);
        app.SetStartupFiles({S(first), "missing.qbn", "B0B00Y02.qbn"});
        QStringList captions;
        std::size_t boxesBeforeLoop = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget* window : MainForm->QuestWindows())
                captions << window->windowTitle();
            boxesBeforeLoop = Boxes->Shown.size();
            MainForm->MenuItemExitClick();
        });
        QCOMPARE(app.Run(LANTERN_TEST_DATA "/"), 0);
        app.SetStartupFiles({});
        QCOMPARE(Runner->Titles.size(), std::size_t(1)); // the start-up box
        QCOMPARE(captions, (QStringList{"A0A00Y01", "B0B00Y02"}));
        QCOMPARE(boxesBeforeLoop, std::size_t(1));
        QVERIFY2(Boxes->Shown[0].Text.find(S(PathOf(QStringLiteral("missing.qbn")))) !=
                     std::string::npos,
                 Boxes->Shown[0].Text.c_str());
    }

    // The shipped sample quest, as the run command opens it: every record
    // page has records and nothing is asked.
    void sampleQuestOpens() {
        OpenQuestFiles(*Frame, {LANTERN_SAMPLE_QUEST});
        QCOMPARE(Captions(), QStringList{"A0C00Y01"});
        QCOMPARE(Boxes->Shown.size(), std::size_t(0));
        TChildForm* window = Windows()[0];
        for (int section : {1, 4, 5, 7, 8, 9, 10}) {
            TRecordPage* page = window->RecordPage(section);
            window->Pages()->setCurrentWidget(page);
            window->EnterSheet(page);
            QVERIFY2(page->List()->LineCount() > 0, qPrintable(QString::number(section)));
        }
    }

    // Quest files dropped on the frame open each in its window; anything else
    // dropped is not taken.
    void droppedQuestFilesOpen_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("two quest files")
            << QStringList{"A0A00Y01.qbn", "B0B00Y02.QBN"} << QStringList{"A0A00Y01", "B0B00Y02"};
        QTest::newRow("quest files among others")
            << QStringList{"notes.txt", "A0A00Y01.qbn", "folder.qbn/", "http://host/A0A00Y03.qbn"}
            << QStringList{"A0A00Y01"};
        QTest::newRow("no quest file")
            << QStringList{"notes.txt", "folder.qbn/", "A0A00Y01"} << QStringList{};
    }
    void droppedQuestFilesOpen() {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, captions);
        QVERIFY(!PutQuest(QStringLiteral("A0A00Y01.qbn")).isEmpty());
        QVERIFY(!PutQuest(QStringLiteral("B0B00Y02.QBN")).isEmpty());
        QVERIFY(!PutQuest(QStringLiteral("A0A00Y01")).isEmpty());
        QVERIFY(QDir().mkpath(PathOf(QStringLiteral("folder.qbn"))));
        QFile notes(PathOf(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        QList<QUrl> urls;
        for (const QString& name : dropped)
            urls << (name.startsWith(QStringLiteral("http")) ? QUrl(name)
                                                             : QUrl::fromLocalFile(PathOf(name)));

        bool enterAccepted = false;
        bool dropAccepted = false;
        Drop(Frame.get(), urls, &enterAccepted, &dropAccepted);
        QCOMPARE(enterAccepted, !captions.isEmpty());
        QCOMPARE(dropAccepted, !captions.isEmpty());
        // The windows open once the drop has been answered.
        QCOMPARE(Frame->QuestWindows().size(), 0);
        QTRY_COMPARE(Captions(), captions);
        QCOMPARE(Boxes->Shown.size(), std::size_t(0));
    }

    // The list: newest first, at most eight, a file opened again moving up,
    // saved files noted too, the same entries in the frame's File menu and in
    // every quest window's, each right after the commands that open and save.
    void recentListInBothMenus() {
        QMenu* frameRecent = RecentIn(Frame->FileMenu());
        QVERIFY(frameRecent);
        QCOMPARE(Items(Frame->FileMenu()),
                 (QStringList{"&New", "&Open Quest", "&Recent Quests", "-", "E&xit"}));
        QVERIFY(!frameRecent->menuAction()->isEnabled());

        QStringList opened;
        for (int k = 1; k <= 9; ++k) {
            const QString path = PutQuest(QStringLiteral("A0A00Y0%1.qbn").arg(k));
            Dialogs->Answers.push_back(S(path));
            Frame->MenuItemLoad()->trigger();
            opened.prepend(path);
        }
        QCOMPARE(Windows().size(), 9);
        QStringList expected = opened.mid(0, 8);
        QCOMPARE(Entries(frameRecent), EntriesFor(expected));
        QVERIFY(frameRecent->menuAction()->isEnabled());

        // One opened again goes first without a second entry.
        OpenQuestFiles(*Frame, {S(opened[4])});
        expected.move(4, 0);
        QCOMPARE(Entries(frameRecent), EntriesFor(expected));

        // Saved under a new name: that file goes first.
        TChildForm* window = Windows().last();
        const QString savedAs = PathOf(QStringLiteral("B0B00Y09.qbn"));
        Dialogs->Answers.push_back(S(savedAs));
        QVERIFY(window->SaveQuestAs());
        expected.prepend(savedAs);
        expected.removeLast();
        QCOMPARE(Entries(frameRecent), EntriesFor(expected));

        // Every quest window's menu: after "Save Quest &As...", the same entries.
        for (TChildForm* child : {Windows().first(), Windows().last()}) {
            const QStringList items = Items(child->FileMenu());
            QCOMPARE(items.indexOf(QStringLiteral("&Recent Quests")),
                     items.indexOf(QStringLiteral("Save Quest &As...")) + 1);
            QCOMPARE(Entries(RecentIn(child->FileMenu())), EntriesFor(expected));
        }

        // The next start of the editor reads the same list.
        TRecentQuestsMenu again(S(IniFile()), {});
        QStringList kept;
        for (const std::string& file : again.Files())
            kept << QDir::fromNativeSeparators(PathToQString(file));
        QCOMPARE(kept, expected);
        QCOMPARE(Boxes->Shown.size(), std::size_t(0));
    }

    // Choosing an entry opens the file as "&Open Quest" does; one that no
    // longer exists is said so and taken off the list in every menu.
    void choosingAnEntry() {
        const QString kept = PutQuest(QStringLiteral("A0A00Y01.qbn"));
        const QString gone = PutQuest(QStringLiteral("A0A00Y02.qbn"));
        OpenQuestFiles(*Frame, {S(kept), S(gone)});
        Frame->MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Frame->QuestWindows().size(), 0);
        QVERIFY(QFile::remove(gone));

        QMenu* recent = RecentIn(Frame->FileMenu());
        QCOMPARE(Entries(recent), EntriesFor({gone, kept}));
        recent->actions()[0]->trigger();
        QTRY_COMPARE(Boxes->Shown.size(), std::size_t(1));
        QCOMPARE(Boxes->Shown[0].Text, S(gone) + " no longer exists. It is taken off the list.");
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Recent Quests"));
        QCOMPARE(Boxes->Shown[0].Icon, TMsgIcon::Warning);
        QCOMPARE(Frame->QuestWindows().size(), 0);
        QCOMPARE(Entries(recent), EntriesFor({kept}));
        QVERIFY(recent->menuAction()->isEnabled());
        QVERIFY(QFile(IniFile()).open(QIODevice::ReadOnly));

        RecentIn(Frame->FileMenu())->actions()[0]->trigger();
        QTRY_COMPARE(Captions(), QStringList{"A0A00Y01"});
        QCOMPARE(Windows()[0]->FileName(), S(kept));
        QCOMPARE(Entries(RecentIn(Windows()[0]->FileMenu())), EntriesFor({kept}));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
    }

    // One entry enables the submenu; an "&" in its path shows as it is, the
    // entry's number staying its only mnemonic.
    void oneEntryWithAnAmpersand() {
        QVERIFY(QDir().mkpath(PathOf(QStringLiteral("R&D"))));
        const QString path = PutQuest(QStringLiteral("R&D/A0A00Y01.qbn"));
        OpenQuestFiles(*Frame, {S(path)});
        QCOMPARE(Captions(), QStringList{"A0A00Y01"});
        for (QMenu* fileMenu : {Frame->FileMenu(), Windows()[0]->FileMenu()}) {
            QMenu* recent = RecentIn(fileMenu);
            QVERIFY(recent->menuAction()->isEnabled());
            QCOMPARE(recent->actions().size(), 1);
            const QAction* entry = recent->actions()[0];
            // What the menu shows: the text without its mnemonic marks.
            QCOMPARE(entry->iconText(), QStringLiteral("1 ") + QDir::toNativeSeparators(path));
            QCOMPARE(QKeySequence::mnemonic(entry->text()), QKeySequence(Qt::ALT | Qt::Key_1));
        }
    }

    // An options file that cannot be written: one error box for the run of
    // failures, not one per quest opened; the list still holds the files.
    void listThatCannotBeSaved() {
        QVERIFY(QDir().mkpath(IniFile()));
        const QString first = PutQuest(QStringLiteral("A0A00Y01.qbn"));
        const QString second = PutQuest(QStringLiteral("A0A00Y02.qbn"));
        OpenQuestFiles(*Frame, {S(first), S(second), S(first)});
        QCOMPARE(Captions(), (QStringList{"A0A00Y01", "A0A00Y02", "A0A00Y01"}));
        QCOMPARE(Boxes->Shown.size(), std::size_t(1));
        QVERIFY2(Boxes->Shown[0].Text.find("Lantern.ini") != std::string::npos,
                 Boxes->Shown[0].Text.c_str());
        QCOMPARE(Boxes->Shown[0].Caption, std::string("Lantern 95"));
        QCOMPARE(Entries(RecentIn(Frame->FileMenu())), EntriesFor({first, second}));
    }

    // The options dialog writes its section without losing the list, and the
    // list leaves the option as it was.
    void optionsAndListShareTheFile() {
        AppOptions->AutoSaveChanges = false;
        AppOptions->Save();
        const QString path = PutQuest(QStringLiteral("A0A00Y01.qbn"));
        OpenQuestFiles(*Frame, {S(path)});
        AppOptions->Save();
        TRecentQuestsMenu again(S(IniFile()), {});
        QCOMPARE(again.Files(), std::vector<std::string>{S(path)});
        COptions options;
        QVERIFY(!options.AutoSaveChanges);
    }
};

int main(int argc, char** argv) {
    return GuiTest::Run<TLanternApplication, QuestFileOpeningTest>(argc, argv);
}

#include "QuestFileOpeningTest.moc"
