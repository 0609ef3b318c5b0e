// Naming a hash from the field that shows it: the hash field's context menu
// opened by the keyboard in a quest window of the real main window, "Compute
// Hash Value" with the hash as its target, and the name added to the hash
// database from there, over a database in a temporary folder.

#include "AppPath.h"
#include "FHashForm.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "THashEdit.h"
#include "THashList.h"
#include "TLanternApplication.h"
#include "TLongHexEdit.h"
#include "TModalRunner.h"
#include "main.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class HashNamingTest : public QObject {
    Q_OBJECT

    TLanternApplication& App() { return *static_cast<TLanternApplication*>(qApp); }

    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TRecordingMessageBox> FBoxes;
    std::unique_ptr<TAnsweringModalRunner> FRunner;
    THashEdit* FField = nullptr;

    QString DataFile() const { return FFolder->filePath(QStringLiteral("HashList.hld")); }

    // Opens the field's context menu by a right click and clicks
    // its item of that name; returns what the menu offered.
    // The window system turns a right click, or the menu key, into a
    // context-menu event; QTest's clicks reach the widget directly, so the
    // event is sent as the window system sends it.
    QStringList ChooseFromMenu(const char* item,
                               QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
        QStringList offered;
        QTimer::singleShot(0, this, [&offered, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    offered << action->objectName();
            QAction* chosen = menu->findChild<QAction*>(QString::fromLatin1(item));
            if (chosen && chosen->isEnabled())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        QWidget* edit = FField->HexHashEdit;
        const QPoint at = edit->rect().center();
        if (reason == QContextMenuEvent::Mouse)
            QTest::mousePress(edit, Qt::RightButton, {}, at);
        else
            QTest::keyPress(edit, Qt::Key_Menu);
        QContextMenuEvent event(reason, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        if (reason == QContextMenuEvent::Mouse)
            QTest::mouseRelease(edit, Qt::RightButton, {}, at);
        else
            QTest::keyRelease(edit, Qt::Key_Menu);
        return offered;
    }

  private slots:
    void init() {
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        FBoxes = std::make_unique<TRecordingMessageBox>();
        FRunner = std::make_unique<TAnsweringModalRunner>(); // the start-up box
        QFile names(DataFile());
        QVERIFY(names.open(QIODevice::WriteOnly));
        names.write("0x0000016E\tzz\n");
        names.close();
        QVERIFY(QFile::copy(QFile::decodeName((ExecutableFolder() + "CodeList.dat").c_str()),
                            FFolder->filePath(QStringLiteral("CodeList.dat"))));
        App().CreateForms(QDir::toNativeSeparators(FFolder->path()).toStdString() + "/");
        MainForm->resize(1000, 800);
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        MainForm->MenuItemNew()->trigger();
        QWidget* window = MainForm->ActiveQuestWindow();
        QVERIFY(window);
        auto* pages = window->findChild<QTabWidget*>();
        QVERIFY(pages);
        // The Items page's "<new>" line shows an empty record's fields.
        pages->setCurrentIndex(1);
        FField = window->findChild<THashEdit*>(QStringLiteral("ItemHashEdit"));
        QVERIFY(FField);
        QTRY_VERIFY(FField->isVisible());
        QTest::mouseClick(FField->HexHashEdit, Qt::LeftButton);
        QTest::keyClick(FField->HexHashEdit, Qt::Key_Home);
        QTest::keyClicks(FField->HexHashEdit, QStringLiteral("000002AB"));
        QCOMPARE(FField->StringPanel->text(), QStringLiteral("(Unknown)"));
    }
    void cleanup() {
        FField = nullptr;
        App().DestroyForms();
        FRunner.reset();
        FBoxes.reset();
        FFolder.reset();
    }

    void theFieldsMenuOpensTheCalculatorOnItsHash() {
        const QStringList offered = ChooseFromMenu("NameThisHash");
        QVERIFY2(offered.contains(QStringLiteral("NameThisHash")), qPrintable(offered.join(',')));
        QTRY_VERIFY(HashForm->isVisible());
        QCOMPARE(HashForm->Target(), std::optional<std::uint32_t>(0x2AB));
        QCOMPARE(HashForm->TargetLabel->text(),
                 QStringLiteral("Looking for a name of hash 0x000002AB."));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(HashForm->ValueEdit));

        // A wrong guess says which hash it has and adds nothing.
        QTest::keyClicks(HashForm->ValueEdit, QStringLiteral("abd"));
        QCOMPARE(HashForm->MatchLabel->text(), QStringLiteral("Not this hash: 0x000002AC."));
        QVERIFY(!HashForm->AddToListButton->isEnabled());

        // The right one can be added; the field then shows it at once.
        QTest::keyClick(HashForm->ValueEdit, Qt::Key_Backspace);
        QTest::keyClick(HashForm->ValueEdit, Qt::Key_C);
        QCOMPARE(HashForm->MatchLabel->text(),
                 QString::fromUtf8("\u201Cabc\u201D has hash 0x000002AB."));
        QVERIFY(HashForm->AddToListButton->isEnabled());
        QTest::mouseClick(HashForm->AddToListButton, Qt::LeftButton);
        QCOMPARE(MainForm->HashList().Lookup(0x2AB), std::string("abc"));
        QCOMPARE(FField->StringPanel->text(), QStringLiteral("abc"));
        QFile saved(DataFile());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("0x000002AB\tabc"));
        QVERIFY(FBoxes->Shown.empty());

        // The Tools menu's calculator is the plain one again.
        MainForm->MenuItemHash()->trigger();
        QVERIFY(!HashForm->Target());
        QVERIFY(!HashForm->TargetLabel->isVisible());
        QVERIFY(!HashForm->AddToListButton->isVisible());
    }

    // An incomplete hash has nothing to name; the edit's own items stay.
    void anIncompleteHashCannotBeNamed() {
        QTest::keyClick(FField->HexHashEdit, Qt::Key_Home);
        QTest::keyClick(FField->HexHashEdit, Qt::Key_Delete);
        const QStringList offered = ChooseFromMenu("NameThisHash", QContextMenuEvent::Keyboard);
        QVERIFY(offered.contains(QStringLiteral("NameThisHash")));
        QVERIFY(offered.size() > 1);
        QVERIFY(!HashForm->isVisible());
    }
};

int main(int argc, char** argv) {
    return GuiTest::Run<TLanternApplication, HashNamingTest>(argc, argv);
}

#include "HashNamingTest.moc"
