/*
 * Takes the application through start-up, its main loop and shutdown, and checks the forms, boxes
 * and return codes on the way. CreateForms loads the data files, shows the start-up box while the
 * main form is being built and then fills the global form pointers, which DestroyForms clears
 * again; Run does the whole round. Message boxes and modal dialogs are caught by recorder and
 * runner objects that work while they are in scope, so a test declares them before the call that
 * needs them. Since the form pointers are global, a test that creates the forms must also have
 * them destroyed.
 */
#include "TLanternApplication.h"
#include "AppPath.h"
#include "COptions.h"
#include "Exception.h"
#include "FAbout.h"
#include "FHashForm.h"
#include "FNotImplemented.h"
#include "FOptionsForm.h"
#include "FUpdateForm.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TModalRunner.h"
#include "main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Throws from its event handler, as a failing menu command would.
class TThrowingObject : public QObject {
  public:
    // True makes it throw the program's own Exception class, false a std::runtime_error, so both
    // catch paths can be exercised.
    explicit TThrowingObject(bool systemClass) : FSystemClass(systemClass) {}

  protected:
    bool event(QEvent* e) override {
        // Only the User event throws. Other events go to QObject, so the object otherwise behaves
        // normally.
        if (e->type() == QEvent::User) {
            // Neither text ends in a full stop; the tests expect the error box to add it, turning
            // "bad_alloc" into "bad_alloc.".
            if (FSystemClass)
                throw Exception("EFileError : QBNWrite: No file opened");
            throw std::runtime_error("bad_alloc");
        }
        return QObject::event(e);
    }

  private:
    bool FSystemClass;
};

} // namespace

// What the start-up box saw of the start-up when it came up.
struct TStartupBoxView {
    QString Title;
    QStringList Labels;
    // Number of message boxes recorded by the time the start-up box appeared: 0 with the data
    // files present, 2 without them.
    size_t WarningsBefore = 0;
    bool MainFormSet = false;
    // True as soon as any one of the other forms exists, so false means that none did.
    bool OtherFormsSet = false;
    bool OptionsSet = false;
    bool Modal = false;
};

// The name is appended directly, which relies on ExecutableFolder ending in a separator.
QString ShippedFile(const char* name) {
    return QFile::decodeName(ExecutableFolder().c_str()) + QString::fromLatin1(name);
}

class TLanternApplicationTest : public QObject {
    Q_OBJECT

    TLanternApplication& App() { return *static_cast<TLanternApplication*>(qApp); }

  private slots:
    // The second column lists the captions of the expected warnings in order, which also fixes
    // that the hash list is tried before the code list.
    void startupLoadsThenShowsTheBoxThenReadsTheOption_data() {
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("shipped data files") << true << QStringList{};
        QTest::newRow("no data files: their warnings first")
            << false
            << QStringList{QStringLiteral("Open Hash List"), QStringLiteral("Open Code List")};
    }

    // The runner's callback takes a snapshot while the start-up box is up; the checks follow after
    // CreateForms has returned, when a failed check can end the test normally.
    void startupLoadsThenShowsTheBoxThenReadsTheOption() {
        QFETCH(bool, withData);
        QFETCH(QStringList, warnings);
        QTemporaryDir folder;
        if (withData) {
            QVERIFY(QFile::copy(ShippedFile("HashList.hld"),
                                folder.filePath(QStringLiteral("HashList.hld"))));
            QVERIFY(QFile::copy(ShippedFile("CodeList.dat"),
                                folder.filePath(QStringLiteral("CodeList.dat"))));
        }
        // The callback holds references to boxes and view, so both are declared before the runner
        // and outlive it.
        TRecordingMessageBox boxes;
        TStartupBoxView view;
        TAnsweringModalRunner runner([&](QDialog& dialog) {
            view.Title = dialog.windowTitle();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                view.Labels.append(label->text());
            view.WarningsBefore = boxes.Shown.size();
            view.MainFormSet = MainForm != nullptr;
            view.OtherFormsSet = HashForm || NotImplemented || About || OptionsForm || UpdateForm;
            view.OptionsSet = AppOptions != nullptr;
            // Closed as a person would, with its button.
            QTest::mouseClick(static_cast<TAbout&>(dialog).Button1, Qt::LeftButton);
            // Hands back the result that the button click set, as a real modal run would.
            return dialog.result();
        });
        // The folder is passed with a trailing slash, since file names are added to it directly.
        App().CreateForms(QDir::toNativeSeparators(folder.path()).toStdString() + "/");

        QStringList shown;
        for (const auto& box : boxes.Shown)
            shown.append(QString::fromStdString(box.Caption));
        QCOMPARE(shown, warnings);
        // Exactly one dialog may have run. This also backs up the cast to TAbout in the callback.
        QCOMPARE(runner.Titles, std::vector<QString>{QStringLiteral("About Lantern...")});
        QCOMPARE(view.WarningsBefore, size_t(warnings.size()));
        QVERIFY(view.Labels.contains(QStringLiteral("Lantern 95")));
        QVERIFY(view.Labels.contains(QStringLiteral("Version 1.4, released 04/13/98")));
        // The box comes up inside the main form's constructor, before the global pointer is
        // assigned, so even MainForm is still null at that moment.
        QVERIFY(!view.MainFormSet);
        QVERIFY(!view.OtherFormsSet);
        QVERIFY(!view.OptionsSet);

        QVERIFY(MainForm && HashForm && NotImplemented && About && OptionsForm && UpdateForm &&
                AppOptions);
        // The dialogs in their creation order, none of them shown; the hash
        // calculator is a tool window, not a dialog.
        QList<QDialog*> dialogs = MainForm->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
        // Children are listed in the order they were added to their parent, so comparing the lists
        // checks creation order and parentage together.
        QCOMPARE(dialogs, (QList<QDialog*>{NotImplemented, About, OptionsForm, UpdateForm}));
        QVERIFY(!HashForm->isVisible());
        for (QDialog* dialog : dialogs)
            QVERIFY(!dialog->isVisible());
        QVERIFY(!MainForm->isVisible());
        // The options did not exist while the box was up, so this text must have been set after it
        // closed.
        QCOMPARE(MainForm->StatusPanelText(1), QStringLiteral("Auto Save Changes: On"));

        App().DestroyForms();
        QVERIFY(!MainForm && !NotImplemented && !About && !OptionsForm && !AppOptions);
    }

    // No runner is installed here, so the box runs its real modal loop and something inside that
    // loop has to close it.
    void theStartupBoxIsModalAndClosesWithItsButton() {
        TRecordingMessageBox boxes;
        bool sawModalBox = false;
        // Queued before the form is built, because the constructor blocks until the box closes.
        // The timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            // Gives null when another widget, or none, is modal. The click is then skipped and
            // sawModalBox stays false.
            auto* box = qobject_cast<TAbout*>(QApplication::activeModalWidget());
            sawModalBox = box && box->isModal() && box->isVisible();
            if (box)
                QTest::mouseClick(box->Button1, Qt::LeftButton);
        });
        TMainForm form;
        QVERIFY(sawModalBox);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The runner answers the start-up box, so the queued check runs in the main loop, with the
    // main window already visible, and then leaves through the Exit item.
    void runShowsOnlyTheMainWindowAndEndsWithIt() {
        TRecordingMessageBox boxes;
        TAnsweringModalRunner runner;
        bool onlyMainShown = false;
        QTimer::singleShot(0, [&] {
            onlyMainShown = MainForm && MainForm->isVisible() && !About->isVisible() &&
                            !NotImplemented->isVisible() && !OptionsForm->isVisible();
            MainForm->MenuItemExitClick();
        });
        QCOMPARE(App().Run(), 0);
        QVERIFY(onlyMainShown);
        // Run destroys the forms before it returns, so no DestroyForms call is needed here.
        QVERIFY(!MainForm);
        QCOMPARE(boxes.Shown.size(), size_t(0));
    }

    // An empty code list means that the shipped one is used. The first row has F4 before F3, which
    // breaks the ascending order. The last row needs a valid hash list, so that loading gets as
    // far as the code list.
    void aDamagedDataFileEndsStartupWithTheErrorBox_data() {
        QTest::addColumn<QByteArray>("hashList");
        QTest::addColumn<QByteArray>("codeList");
        QTest::addColumn<QString>("text");
        QTest::newRow("hash list out of order")
            << QByteArray("0x000000F4\ta2\n0x000000F3\ta1\n") << QByteArray()
            << QStringLiteral("Hash List File not sorted..");
        QTest::newRow("hash not of its string")
            << QByteArray("0x00000001\tabc\n") << QByteArray()
            << QStringLiteral("Bad Hash value in Hash List file..");
        QTest::newRow("code list record cut short")
            << QByteArray("0x000000F3\ta1\n") << QByteArray("00\t3\t9\n")
            << QStringLiteral("Error while reading Code List Data file..");
    }

    void aDamagedDataFileEndsStartupWithTheErrorBox() {
        QFETCH(QByteArray, hashList);
        QFETCH(QByteArray, codeList);
        QFETCH(QString, text);
        QTemporaryDir folder;
        // The file closes when the lambda returns, so the bytes are on disk before Run reads them.
        auto put = [&](const char* name, const QByteArray& bytes) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        put("HashList.hld", hashList);
        if (codeList.isEmpty())
            QVERIFY(QFile::copy(ShippedFile("CodeList.dat"),
                                folder.filePath(QStringLiteral("CodeList.dat"))));
        else
            put("CodeList.dat", codeList);
        TRecordingMessageBox boxes;
        TAnsweringModalRunner runner;
        // A failed start-up is reported through the return value 1, where a normal run gives 0.
        QCOMPARE(App().Run(folder.path().toStdString() + "/"), 1);
        QCOMPARE(boxes.Shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes.Shown[0].Text), text);
        QCOMPARE(boxes.Shown[0].Caption, std::string("Lantern 95"));
        QCOMPARE(boxes.Shown[0].Icon, TMsgIcon::Error);
        // The error came before the start-up box and left no form behind.
        QCOMPARE(runner.Titles.size(), size_t(0));
        // Run has cleaned up after the error, so the next test starts with null globals.
        QVERIFY(!MainForm && !About && !AppOptions);
    }

    // The texts column need not name every label; the total number is checked apart from it.
    void aboutAndNotImplementedBoxes_data() {
        QTest::addColumn<bool>("about");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("button");
        QTest::newRow("About") << true << QStringLiteral("About Lantern...")
                               << QStringList{QStringLiteral("Lantern 95"),
                                              QStringLiteral("Version 1.4, released 04/13/98"),
                                              QStringLiteral("First non-beta Release"),
                                              QStringLiteral(
                                                  "Send Questions, Comments and bugs to:")}
                               << QStringLiteral("Close");
        QTest::newRow("Not Implemented")
            << false << QStringLiteral("Not Implemented")
            << QStringList{QStringLiteral("Sorry, not implemented !")} << QStringLiteral("OK");
    }

    void aboutAndNotImplementedBoxes() {
        QFETCH(bool, about);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(QString, button);
        std::unique_ptr<QDialog> box;
        if (about)
            box = std::make_unique<TAbout>();
        else
            box = std::make_unique<TNotImplemented>();
        QCOMPARE(box->windowTitle(), title);
        QStringList labels;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            labels.append(label->text());
            // Alignment is a set of flags, so the horizontal part is tested alone and the vertical
            // one may be anything.
            QVERIFY(label->alignment() & Qt::AlignHCenter);
        }
        QCOMPARE(labels.size(), about ? 8 : 1);
        for (const QString& text : texts)
            QVERIFY2(labels.contains(text), qPrintable(text));
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), button);
        // open returns at once, unlike exec, so the click can come from the next line.
        box->open();
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(box->result(), int(QDialog::Accepted));
        QVERIFY(!box->isVisible());
    }

    void theAboutItemShowsTheAboutForm() {
        TAnsweringModalRunner runner;
        App().CreateForms(ExecutableFolder());
        runner.Titles.clear();
        QDialog* shown = nullptr;
        // Replaced only after CreateForms, so the start-up box does not end up in shown.
        runner.Answer = [&](QDialog& dialog) {
            shown = &dialog;
            return int(QDialog::Accepted);
        };
        MainForm->MenuItemAbout()->trigger();
        // Compares addresses: the menu item must reuse the form made at start-up and not build
        // another one.
        QCOMPARE(shown, static_cast<QDialog*>(About));
        App().DestroyForms();
    }

    void titleAndFrameCaption() {
        QCOMPARE(QApplication::applicationName(), QString("Lantern 95"));
        // Answers the start-up box that the form's constructor brings up; without it the next line
        // would wait for a click.
        TAnsweringModalRunner startupBox;
        TMainForm form;
        QCOMPARE(form.windowTitle(), QString("Lantern 95"));
        QVERIFY(form.MdiArea() != nullptr);
        QCOMPARE(form.centralWidget(), form.MdiArea());
    }

    void exceptionsReachingTheLoopShowTheDefaultErrorBox_data() {
        QTest::addColumn<bool>("systemClass");
        QTest::addColumn<QString>("text");
        QTest::newRow("own class") << true << "EFileError : QBNWrite: No file opened.";
        QTest::newRow("standard class") << false << "bad_alloc.";
    }

    void exceptionsReachingTheLoopShowTheDefaultErrorBox() {
        QFETCH(bool, systemClass);
        QFETCH(QString, text);
        TRecordingMessageBox box;
        TThrowingObject target(systemClass);
        // sendEvent does not take ownership, so the event can live on the stack. It is delivered
        // through the application object, where the exception is turned into a box before the call
        // returns.
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&target, &event);
        QCOMPARE(box.Shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(box.Shown[0].Text), text);
        QCOMPARE(QString::fromStdString(box.Shown[0].Caption), QString("Lantern 95"));
        QCOMPARE(box.Shown[0].Icon, TMsgIcon::Error);
        QCOMPARE(box.Shown[0].Buttons, TMsgButtons::OK);
    }

    void theLoopGoesOnAfterAnError() {
        TRecordingMessageBox box;
        TThrowingObject target(true);
        // postEvent takes ownership and deletes the event after delivery, so it must come from the
        // heap.
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        bool ranLater = false;
        // Queued after the throwing event, it shows that the loop still delivers work when a
        // handler has thrown.
        QTimer::singleShot(0, [&] { ranLater = true; });
        // Runs the event loop until the flag is set or the time limit passes.
        QTRY_VERIFY(ranLater);
        QCOMPARE(box.Shown.size(), size_t(1));
    }
};

// The tests cast qApp to TLanternApplication, so Run must be given exactly that application class.
int main(int argc, char** argv) {
    return GuiTest::Run<TLanternApplication, TLanternApplicationTest>(argc, argv);
}

#include "TLanternApplicationTest.moc"
