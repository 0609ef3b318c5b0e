// "Compare with Saved" and "Compare with File..." of a quest window in the
// real main window: chosen from the menu bar, after edits made as a user
// makes them, and the dialog's lines followed to their records with Enter.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "TListBox.h"
#include "TQuestCompareDialog.h"
#include "TRecordPage.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class QuestCompareTest : public QObject, private TFrameFixture {
    Q_OBJECT

  private:
    TChildForm* Window = nullptr;

    // The fixture with two NPCs (indexes 258 and 259) and no symbol table.
    static QJsonObject Base() { return QuestFiles::WithNPCs(2); }

    TChildForm* Open(const QJsonObject& document) {
        const QString path = PathOf(QStringLiteral("A0A00Y07.qbn"));
        if (!QuestFiles::Import(document, path))
            return nullptr;
        return Window = OpenThroughFrame(path);
    }

    // Opens the window's File menu from the menu bar and clicks an item.
    bool ClickFileItem(const char* name) {
        QMenuBar* bar = Frame->menuBar();
        QMenu* menu = Window->FileMenu();
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(name));
        if (!item || !bar->actions().contains(menu->menuAction()))
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return QTest::qWaitFor([menu] { return !menu->isVisible(); });
    }

    TQuestCompareDialog* Dialog() const {
        const QList<TQuestCompareDialog*> all = Window->findChildren<TQuestCompareDialog*>();
        return all.isEmpty() ? nullptr : all.last();
    }

    static QStringList Lines(TQuestCompareDialog* dialog) {
        QStringList lines;
        for (int row = 0; row < dialog->Lines()->count(); ++row)
            lines << dialog->Lines()->item(row)->text();
        return lines;
    }

    // Shows the NPCs page, selects line row and types a new Face, then "OK".
    void StoreFace(int row, const QString& digits) {
        TRecordPage* page = Window->RecordPage(4);
        User::ClickTab(Window->Pages(), QStringLiteral("NPCs"));
        User::ClickLine(page->List(), row);
        User::TypeHex(Field<QWidget>(Window, "NPCFaceEdit"), digits);
        QTest::mouseClick(page->OKButton(), Qt::LeftButton);
    }

  private slots:
    void init() {
        QVERIFY(StartFrame());
        Window = nullptr;
    }
    void cleanup() { StopFrame(); }

    // Stored edits show against the file; fields typed but not stored do not.
    void savedShowsStoredEditsOnly() {
        QVERIFY(Open(Base()));
        StoreFace(1, QStringLiteral("09"));
        // Typed, not stored.
        User::ClickLine(Window->RecordPage(4)->List(), 0);
        User::TypeHex(Field<QWidget>(Window, "NPCFaceEdit"), QStringLiteral("0A"));

        QVERIFY(ClickFileItem("MenuItemCompareSaved"));
        TQuestCompareDialog* dialog = Dialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(Lines(dialog),
                 QStringList{QStringLiteral("NPCs 2/2: changed NPC #259: Face 03 -> 09")});
        QVERIFY(dialog->windowTitle().startsWith(QStringLiteral("Compare with Saved")));
    }

    // Insert and Delete line up by Index: the rest of the section is unchanged.
    void insertAndDeleteAreOneLineEach() {
        QVERIFY(Open(Base()));
        TRecordPage* page = Window->RecordPage(4);
        User::ClickTab(Window->Pages(), QStringLiteral("NPCs"));
        User::ClickLine(page->List(), 0);
        QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
        QTRY_COMPARE(Window->QBNFile()->Section(4)->Count(), 1u);

        QVERIFY(ClickFileItem("MenuItemCompareSaved"));
        TQuestCompareDialog* dialog = Dialog();
        QVERIFY(dialog);
        const QStringList lines = Lines(dialog);
        QVERIFY2(lines.contains(QStringLiteral("NPCs 1/-: removed NPC #258")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        for (const QString& line : lines)
            QVERIFY2(line.startsWith(QStringLiteral("Header: ")) ||
                         line == QStringLiteral("NPCs 1/-: removed NPC #258"),
                     qPrintable(line));
    }

    // Enter on a line shows the record in the window: its page, its line
    // selected, the focus in the list.
    void enterGoesToTheRecord() {
        QVERIFY(Open(Base()));
        StoreFace(1, QStringLiteral("09"));
        User::ClickTab(Window->Pages(), QStringLiteral("Items"));

        QVERIFY(ClickFileItem("MenuItemCompareSaved"));
        TQuestCompareDialog* dialog = Dialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->Lines()->setFocus();
        QTest::keyClick(dialog->Lines(), Qt::Key_Return);
        TRecordPage* page = Window->RecordPage(4);
        QTRY_COMPARE(Window->Pages()->currentWidget(), page);
        QCOMPARE(page->List()->currentIndex().row(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), page->List());
        // Enter did not close the dialog; Escape does.
        QVERIFY(dialog->isVisible());
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        QPointer<TQuestCompareDialog> alive(dialog);
        QTest::keyClick(dialog->Lines(), Qt::Key_Escape);
        QTRY_VERIFY(!alive);
    }

    // Another quest file, chosen in the open dialog; the same quest gives
    // "No differences".
    void withFile() {
        QVERIFY(Open(Base()));
        QJsonObject other = Base();
        QJsonArray items = other[QStringLiteral("Items")].toArray();
        QJsonObject item = items[0].toObject();
        item[QStringLiteral("Category")] = 0x0042;
        items[0] = item;
        other[QStringLiteral("Items")] = items;
        QDir().mkpath(PathOf(QStringLiteral("other")));
        const QString otherPath = PathOf(QStringLiteral("other/OTHER.qbn"));
        QVERIFY(QuestFiles::Import(other, otherPath));
        const int index = item[QStringLiteral("Index")].toInt();
        const int category = Base()[QStringLiteral("Items")]
                                 .toArray()[0]
                                 .toObject()[QStringLiteral("Category")]
                                 .toInt();

        Dialogs->Answers.push_back(QFile::encodeName(otherPath).toStdString());
        QVERIFY(ClickFileItem("MenuItemCompareFile"));
        TQuestCompareDialog* dialog = Dialog();
        QVERIFY(dialog);
        // Old is the other file, new this window's quest.
        const QString hex =
            QString::number(category, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        QCOMPARE(Lines(dialog),
                 QStringList{QStringLiteral("Items 1/1: changed Item #%1: Category 0042 -> %2")
                                 .arg(index)
                                 .arg(hex)});
        dialog->close();

        Dialogs->Answers.push_back(
            QFile::encodeName(PathOf(QStringLiteral("A0A00Y07.qbn"))).toStdString());
        QVERIFY(ClickFileItem("MenuItemCompareFile"));
        QTRY_VERIFY(Dialog());
        QCOMPARE(Dialog()->Lines()->count(), 0);
        QVERIFY(Dialog()->Summary()->text().startsWith(QStringLiteral("No differences")));
    }

    // Files that cannot be compared are told, and no dialog opens.
    void whatCannotBeCompared() {
        Frame->MenuItemNew()->trigger();
        Window = qobject_cast<TChildForm*>(Frame->ActiveQuestWindow());
        QVERIFY(Window);
        QVERIFY(ClickFileItem("MenuItemCompareSaved"));
        QCOMPARE(Boxes->Shown.size(), std::size_t{1});
        QCOMPARE(Boxes->Shown[0].Text, std::string("A0A00Y00 has not been saved to a file yet."));
        QVERIFY(!Dialog());

        const QString junk = PathOf(QStringLiteral("JUNK.qbn"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a quest");
        file.close();
        Dialogs->Answers.push_back(QFile::encodeName(junk).toStdString());
        QVERIFY(ClickFileItem("MenuItemCompareFile"));
        QCOMPARE(Boxes->Shown.size(), std::size_t{2});
        QVERIFY(Boxes->Shown[1].Text.find("JUNK.qbn: ") != std::string::npos);
        QVERIFY(!Dialog());
    }
};

LANTERN_GUI_TEST_MAIN(QuestCompareTest)
#include "QuestCompareTest.moc"
