/*
 * Sends F1, clicks and direct ShowTopic calls to the help window of a main form and checks the
 * context number, title and text it then shows. Data functions supply the rows, and init builds a
 * new main form for a row, which cleanup takes down again. The help folder is a static setting of
 * THelpViewer that outlives the form, so tests that point it at a temporary folder rely on init
 * and cleanup to put the shipped one back. Context number 0 stands for no topic, and 1 is the
 * contents page that serves as the fallback for F1.
 */
#include "FOptionsForm.h"
#include "GuiTestMain.h"
#include "HostileFiles.h"
#include "MessageBox.h"
#include "TFakeQuestWindow.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TModalRunner.h"
#include "main.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

// The help window, its pages beside the test executables, and F1.
class THelpTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TRecordingMessageBox> FBoxes;
    // Has to be in place before FForm is built, because constructing a TMainForm brings up the
    // modal start-up box, and without a runner to answer it the test would block there.
    std::unique_ptr<TAnsweringModalRunner> FRunner;
    std::unique_ptr<TMainForm> FForm;
    QString FShippedHelp;

    // Goes through the current form, so it may be called only between init and cleanup, while
    // FForm is set.
    THelpViewer& Viewer() { return FForm->HelpViewer(); }

  private slots:
    // Runs once, before the first init, so it reads the folder while no test has redirected it
    // yet. init and cleanup both restore this value.
    void initTestCase() { FShippedHelp = THelpViewer::HelpFolder(); }

    // The order matters: folder, message boxes and modal runner come first, so that they are in
    // effect while the form's constructor runs.
    void init() {
        THelpViewer::SetHelpFolder(FShippedHelp);
        FBoxes = std::make_unique<TRecordingMessageBox>();
        FRunner = std::make_unique<TAnsweringModalRunner>();
        FForm = std::make_unique<TMainForm>();
        // The form is made directly and not through CreateForms, so the global pointer has to be
        // set by hand.
        MainForm = FForm.get();
    }

    // QTest calls this after a failed test as well, so a redirected help folder cannot leak into
    // the next one. The global is cleared before the form dies, and the form goes before the
    // runner and the box recorder, the reverse of their creation.
    void cleanup() {
        MainForm = nullptr;
        FForm.reset();
        FRunner.reset();
        FBoxes.reset();
        THelpViewer::SetHelpFolder(FShippedHelp);
    }

    // The numbers 201 to 208 expect the same title as 200. What tells such numbers apart is the
    // anchor, which the test checks separately.
    void everyContextNumberHasItsPage_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        const std::pair<int, const char*> topics[] = {
            {1, "Lantern 95 Help"},
            {100, "The main window"},
            {110, "The File menu"},
            {120, "The Tools menu"},
            {130, "The Windows menu"},
            {140, "The Help menu"},
            {150, "The status bar"},
            {160, "Compute Hash Value"},
            {170, "Update Hash List Database"},
            {180, "The Variable hash field"},
            {190, "Options"},
            {200, "The quest window"},
            {201, "The quest window"},
            {202, "The quest window"},
            {203, "The quest window"},
            {204, "The quest window"},
            {205, "The quest window"},
            {206, "The quest window"},
            {207, "The quest window"},
            {208, "The quest window"},
            {400, "Quest files FAQ"},
        };
        // The number doubles as the row name, so a failure names the context directly. The title
        // becomes a QString because the column type must match what QFETCH asks for.
        for (const auto& [context, title] : topics)
            QTest::addRow("%d", context) << context << QString::fromLatin1(title);
    }

    void everyContextNumberHasItsPage() {
        QFETCH(int, context);
        QFETCH(QString, title);
        QVERIFY(THelpViewer::Contexts().contains(context));
        Viewer().ShowTopic(context);
        QVERIFY(Viewer().isVisible());
        QCOMPARE(Viewer().CurrentContext(), context);
        QCOMPARE(Viewer().CurrentTitle(), title);
        QVERIFY(Viewer().windowTitle().endsWith(title));
        // A real page, not a heading alone.
        QVERIFY(Viewer().Browser()->toPlainText().size() > 300);
        // A part of a page is an anchor of it.
        const QString anchor = THelpViewer::TopicAnchor(context);
        // For a number that opens the top of a page both sides are empty; otherwise the address
        // must end in the topic's anchor.
        QCOMPARE(Viewer().Browser()->source().fragment(), anchor);
        if (!anchor.isEmpty()) {
            // The address shows only which anchor was asked for. The page's text is read from disk
            // to prove that the anchor really exists in it.
            QFile page(FShippedHelp + THelpViewer::TopicFile(context));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY2(page.readAll().contains("name=\"" + anchor.toLatin1() + "\""),
                     qPrintable(anchor));
        }
    }

    // Compares the folder with the topic table and then follows the links between pages by file
    // name, without opening the viewer.
    void everyLinkOfEveryPageLeadsToAPage() {
        QDir folder(FShippedHelp);
        const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
        QStringList topicFiles;
        for (int context : THelpViewer::Contexts())
            if (!topicFiles.contains(THelpViewer::TopicFile(context)))
                topicFiles << THelpViewer::TopicFile(context);
        // Several numbers may share one file, so the list above holds each file name once. An
        // extra page that no number opens makes the counts differ and fails here.
        QCOMPARE(pages.size(), topicFiles.size());
        // Group 1 ends at a quote, a hash sign or a colon, so href="options.html#top" yields
        // options.html. A link inside the same page, such as href="#top", and one with a scheme,
        // such as mailto:, do not match and are skipped.
        const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)(#[^\"]*)?\""));
        for (const QString& page : pages) {
            QFile file(folder.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto match = link.globalMatch(html); match.hasNext();) {
                const QString target = match.next().captured(1);
                QVERIFY2(pages.contains(target),
                         qPrintable(page + QStringLiteral(" -> ") + target));
            }
        }
    }

    void theHelpItemsOpenContentsAndFAQ_data() {
        QTest::addColumn<bool>("faq");
        QTest::addColumn<int>("context");
        QTest::newRow("Help Content") << false << 1;
        QTest::newRow("Quest files FAQ") << true << 400;
    }

    void theHelpItemsOpenContentsAndFAQ() {
        QFETCH(bool, faq);
        QFETCH(int, context);
        (faq ? FForm->MenuItemFAQ() : FForm->MenuItemHelp())->trigger();
        QVERIFY(Viewer().isVisible());
        QCOMPARE(Viewer().CurrentContext(), context);
    }

    // The target is a keyword that the test turns into the widget receiving the key. The nearest
    // number wins: a quest window's menu gives its own 110 and not the window's 200, while a
    // window without any number falls back to 1.
    void f1OpensTheNearestContextNumber_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("context");
        QTest::newRow("main window") << "frame" << 100;
        QTest::newRow("main window, key from the platform window") << "frame window" << 100;
        QTest::newRow("File menu open") << "menu 0" << 110;
        QTest::newRow("Tools menu open") << "menu 1" << 120;
        QTest::newRow("Windows menu open") << "menu 2" << 130;
        QTest::newRow("Help menu open") << "menu 3" << 140;
        QTest::newRow("status bar") << "status bar" << 150;
        QTest::newRow("hash calculator") << "hash form" << 160;
        QTest::newRow("hash database dialog") << "update form" << 170;
        QTest::newRow("hash calculator's field") << "hash field" << 180;
        QTest::newRow("options dialog's check box") << "options" << 190;
        QTest::newRow("field of a quest window") << "quest field" << 200;
        QTest::newRow("quest window's File menu open") << "quest menu" << 110;
        QTest::newRow("help window itself") << "help" << 1;
        QTest::newRow("window without a number") << "stray" << 1;
    }

    // Builds the candidate windows for each row, picks the receiver by keyword, presses F1 on it
    // and reads the context the viewer ended up with.
    void f1OpensTheNearestContextNumber() {
        QFETCH(QString, target);
        QFETCH(int, context);
        FForm->show();
        // Stand-ins for the hash tools: windows with their numbers, one field
        // with its own and one control without.
        QWidget hashForm(FForm.get(), Qt::Tool);
        SetHelpContext(&hashForm, 160);
        auto* hashField = new QLineEdit(&hashForm);
        SetHelpContext(hashField, 180);
        // Has no number of its own, so F1 on it must climb to the form and find 160, while
        // hashField beside it stops at its own 180.
        auto* hashLabelField = new QLineEdit(&hashForm);
        QDialog updateForm(FForm.get());
        SetHelpContext(&updateForm, 170);
        auto* addButton = new QPushButton(QStringLiteral("Add"), &updateForm);
        TOptionsForm options(FForm.get());
        QWidget stray;
        auto* strayField = new QLineEdit(&stray);

        // Created without a parent, so this test owns it until AddQuestWindow hands it to the main
        // form.
        auto* quest = new TFakeQuestWindow(QStringLiteral("A0A00Y01"));
        SetHelpContext(quest, 200);
        SetHelpContext(quest->FileMenu, 110);

        QWidget* receiver = nullptr;
        if (target == QStringLiteral("frame")) {
            receiver = FForm->MdiArea();
        } else if (target.startsWith(QStringLiteral("menu "))) {
            // The digit after "menu " is the position in the menu bar: "menu 2" gives index 2, the
            // third menu, which expects 130.
            QMenu* menu = FForm->menuBar()->actions()[target.mid(5).toInt()]->menu();
            // popup returns at once, unlike exec, so the test can go on to send the key. The wait
            // makes sure the menu is really the active popup by then.
            menu->popup(QPoint(10, 10));
            QTRY_COMPARE(QApplication::activePopupWidget(), menu);
            receiver = menu;
        } else if (target == QStringLiteral("status bar")) {
            receiver = FForm->statusBar();
        } else if (target == QStringLiteral("hash form")) {
            receiver = hashLabelField;
        } else if (target == QStringLiteral("update form")) {
            receiver = addButton;
        } else if (target == QStringLiteral("hash field")) {
            receiver = hashField;
        } else if (target == QStringLiteral("options")) {
            receiver = options.AutoSaveCheckBox;
        } else if (target == QStringLiteral("quest field")) {
            FForm->AddQuestWindow(quest);
            // The form has the window now. Clearing the pointer keeps the delete below from
            // destroying it a second time.
            quest = nullptr;
            receiver = static_cast<TFakeQuestWindow*>(FForm->QuestWindows()[0])->Field;
        } else if (target == QStringLiteral("quest menu")) {
            FForm->AddQuestWindow(quest);
            QMenu* menu = static_cast<TFakeQuestWindow*>(FForm->QuestWindows()[0])->FileMenu;
            quest = nullptr;
            // The quest window's File menu must have taken the first place in the menu bar, or the
            // row would test a menu the user cannot reach there.
            QCOMPARE(FForm->menuBar()->actions()[0], menu->menuAction());
            menu->popup(QPoint(10, 10));
            QTRY_COMPARE(QApplication::activePopupWidget(), menu);
            receiver = menu;
        } else if (target == QStringLiteral("help")) {
            // Starts from the FAQ, so that ending at 1 proves F1 changed the topic and did not
            // merely leave the contents page showing.
            Viewer().ShowTopic(400);
            receiver = Viewer().Browser();
        } else if (target == QStringLiteral("stray")) {
            receiver = strayField;
        }
        // Frees the quest window in the rows that did not add it; in the two that did, the pointer
        // is null and this does nothing.
        delete quest;

        // Here the key goes to the native window and not to a widget, so Qt chooses the receiver
        // itself. That needs the window active, and windowHandle is there only because the form
        // was shown above.
        if (target == QStringLiteral("frame window")) {
            QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
            QTest::keyClick(FForm->windowHandle(), Qt::Key_F1);
        } else {
            QTest::keyClick(receiver, Qt::Key_F1);
        }
        QVERIFY(Viewer().isVisible());
        QCOMPARE(Viewer().CurrentContext(), context);
        // F1 must also have closed the menu it was pressed in, since an open popup would go on
        // taking the input meant for the help window.
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Follows the viewer through both states: modal when opened over a modal dialog, and non-modal
    // again when opened from the main window afterwards.
    void overAModalDialogTheHelpWindowIsUsable() {
        FForm->show();
        TOptionsForm options(FForm.get());
        options.setModal(true);
        // show, not exec, keeps control in the test while the dialog is modal.
        options.show();
        QCOMPARE(QApplication::activeModalWidget(), &options);
        QTest::keyClick(options.AutoSaveCheckBox, Qt::Key_F1);
        QCOMPARE(Viewer().CurrentContext(), 190);
        // The newest modal window takes the input: the help window, not the dialog.
        QCOMPARE(QApplication::activeModalWidget(), &Viewer());
        Viewer().close();
        options.close();
        QVERIFY(!QApplication::activeModalWidget());
        QTest::keyClick(FForm->MdiArea(), Qt::Key_F1);
        QCOMPARE(Viewer().CurrentContext(), 100);
        QCOMPARE(Viewer().windowModality(), Qt::NonModal);
    }

    // The two topics shown first give the history two entries, standing at the second: Back has
    // somewhere to go and Forward does not.
    void backForwardAndContents() {
        Viewer().ShowTopic(100);
        Viewer().ShowTopic(400);
        // Looks the button up by its full text, including the ampersand that marks the access key.
        auto button = [&](const QString& text) {
            for (QToolButton* b : Viewer().findChildren<QToolButton*>())
                if (b->text() == text)
                    return b;
            // The cast gives both returns the same type, which the deduced return type of the
            // lambda requires.
            return static_cast<QToolButton*>(nullptr);
        };
        QToolButton* back = button(QStringLiteral("&Back"));
        QToolButton* forward = button(QStringLiteral("&Forward"));
        QToolButton* contents = button(QStringLiteral("&Contents"));
        QVERIFY(back && forward && contents);
        QVERIFY(back->isEnabled() && !forward->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(Viewer().CurrentContext(), 100);
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(Viewer().CurrentContext(), 400);
        QTest::mouseClick(contents, Qt::LeftButton);
        QCOMPARE(Viewer().CurrentContext(), 1);
        // A link of the page leads to its topic (resolved as a click does).
        QTextBrowser* browser = Viewer().Browser();
        // Setting the source bypasses ShowTopic, so the context number has to be derived from the
        // page address: options.html must give 190.
        browser->setSource(browser->source().resolved(QUrl(QStringLiteral("options.html"))));
        QCOMPARE(Viewer().CurrentContext(), 190);
    }

    // The two ways to fail: a known number whose page is not in the folder, and a number that no
    // topic has. The text shown must name the file or the number.
    void aMissingPageOrNumberSaysSo_data() {
        QTest::addColumn<bool>("emptyFolder");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("page missing") << true << 100 << QStringLiteral("main-window.html");
        QTest::newRow("number without topic") << false << 999 << QStringLiteral("999");
    }

    void aMissingPageOrNumberSaysSo() {
        QFETCH(bool, emptyFolder);
        QFETCH(int, context);
        QFETCH(QString, mentions);
        QTemporaryDir folder;
        // The slash is needed because file names are appended to the folder as they stand.
        if (emptyFolder)
            THelpViewer::SetHelpFolder(folder.path() + QStringLiteral("/"));
        // With the shipped pages this puts the context at 1 first, so the 0 checked below must
        // come from the second call.
        Viewer().ShowTopic(1);
        Viewer().ShowTopic(context);
        QVERIFY(Viewer().isVisible());
        QCOMPARE(Viewer().CurrentContext(), 0);
        QVERIFY(!Viewer().CurrentTitle().isEmpty());
        QVERIFY(Viewer().Browser()->toPlainText().contains(mentions));
    }

    // A FIFO or a device among the help pages is refused at once with the
    // reason, shown as a topic or followed as a link, instead of freezing the
    // editor.
    void aPageThatIsNoRegularFileSaysWhyAtOnce_data() {
        QTest::addColumn<int>("kind");
        // Kinds counted as damaged files are left out. The kind travels as an int and is cast back
        // in the test.
        for (const THostileCase& c : HostileCases())
            if (!IsDamagedFile(c.Kind))
                QTest::newRow(c.Name) << static_cast<int>(c.Kind);
    }
    void aPageThatIsNoRegularFileSaysWhyAtOnce() {
        QFETCH(int, kind);
        QTemporaryDir folder;
        THelpViewer::SetHelpFolder(folder.path() + QStringLiteral("/"));
        const QString page = folder.filePath(QStringLiteral("main-window.html"));
        // Takes the place of the page for number 100, so ShowTopic(100) below runs straight into
        // it.
        QVERIFY(MakeHostile(static_cast<THostile>(kind), page.toStdString(), {}, 0));
        const QString reason = QString::fromStdString(HostileReason(static_cast<THostile>(kind)));
        TNoWaiting atOnce;
        Viewer().ShowTopic(100);
        QCOMPARE(Viewer().CurrentContext(), 0);
        QVERIFY(Viewer().Browser()->toPlainText().contains(reason));
        // Followed as a link from a page that is there.
        QFile contents(folder.filePath(QStringLiteral("contents.html")));
        QVERIFY(contents.open(QIODevice::WriteOnly));
        contents.write("<html><body><a href=\"main-window.html\">Main</a></body></html>");
        // Closed before the viewer reads it, so that the buffered text is on disk.
        contents.close();
        Viewer().ShowTopic(1);
        QCOMPARE(Viewer().CurrentContext(), 1);
        QTextBrowser* browser = Viewer().Browser();
        // The second way in: the browser loads the address itself, without ShowTopic, and must
        // give the same reason.
        browser->setSource(browser->source().resolved(QUrl(QStringLiteral("main-window.html"))));
        QVERIFY2(browser->toPlainText().contains(reason), qPrintable(browser->toPlainText()));
    }
};

// Run is given the application class and the test class, so the tests run under a real
// TLanternApplication.
int main(int argc, char** argv) {
    return GuiTest::Run<TLanternApplication, THelpTest>(argc, argv);
}

#include "THelpTest.moc"
