// Pasting the X selection with the middle button into a hex edit, on a real X
// server (the test command runs this suite under xvfb-run with the xcb
// platform; the offscreen platform has no selection). The paste goes through
// the key filter and the mask like typing, is one change, and the record's
// OK stores it.

#include "GuiTestMain.h"
#include "QuestWindowFixture.h"

#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TRecordPage.h"
#include "TestSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

class XSelectionPasteTest : public QObject, private TWindowFixture {
    Q_OBJECT

  private:
    // Puts text in the X selection and waits until this process reads it back.
    static bool Select(const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text, QClipboard::Selection);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(QClipboard::Selection), text, 2000); }();
        return !QTest::currentTestFailed();
    }

    // A middle click at the edit's first digit (the caret goes to the click).
    static void MiddleClick(QWidget* edit) {
        QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(4, edit->height() / 2));
    }

  private slots:
    void initTestCase() {
        if (!HasXSelection())
            QSKIP(NoXSelection);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    }

    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void pasteGoesThroughTheKeyFilter_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("events");
        QTest::newRow("digits") << QStringLiteral("5678") << QStringLiteral("0x 56 78") << 1;
        QTest::newRow("lower case") << QStringLiteral("ab12") << QStringLiteral("0x AB 12") << 1;
        QTest::newRow("the shown form in lower case")
            << QStringLiteral("0x de f0") << QStringLiteral("0x DE F0") << 1;
        QTest::newRow("letters beyond F")
            << QStringLiteral("12zz") << QStringLiteral("0x 12 34") << 0;
        QTest::newRow("punctuation") << QStringLiteral("12-4") << QStringLiteral("0x 12 34") << 0;
    }
    void pasteGoesThroughTheKeyFilter() {
        QFETCH(QString, selection);
        QFETCH(QString, shown);
        QFETCH(int, events);
        TLongHexEdit edit(nullptr, 0, 0, ShortHexMask, QStringLiteral("1234"));
        QVERIFY(User::Show(&edit));
        QSignalSpy changes(&edit, &TMaskEdit::OnChange);
        QSignalSpy modifications(&edit, &TLongHexEdit::OnModified);
        QVERIFY(Select(selection));
        MiddleClick(&edit);
        QCOMPARE(edit.EditText(), shown);
        QCOMPARE(changes.count(), events);
        QCOMPARE(modifications.count(), events);
        QVERIFY(!edit.Modified());
    }

    // In a quest window the paste is the user's change: OK stores it and the
    // saved file holds it.
    void pastedValueIsStoredOnOK() {
        const QString path = Dir->filePath(QStringLiteral("A0A00Y07.qbn"));
        QVERIFY(QuestFiles::Import(QuestFiles::Fixture(), path));
        Window = new TChildForm(Host.get());
        QVERIFY(User::Show(Window));
        QVERIFY(Window->OpenQuest(path.toStdString()));
        TRecordPage* items = Window->RecordPage(1);
        User::ClickTab(Window->Pages(), Window->Pages()->tabText(Window->Pages()->indexOf(items)));
        User::ClickLine(items->List(), 0);

        QVERIFY(Select(QStringLiteral("abcd")));
        MiddleClick(Field<QWidget>(Window, "ItemSubCategoryEdit"));
        QCOMPARE(User::HexText(Field<QWidget>(Window, "ItemSubCategoryEdit")),
                 QStringLiteral("ABCD"));
        QVERIFY(items->Changed);
        QTest::mouseClick(items->OKButton(), Qt::LeftButton);
        QVERIFY(Window->Modified());
        QVERIFY(Window->SaveQuest());

        QJsonObject expected = QuestFiles::Fixture();
        QJsonArray records = expected[QStringLiteral("Items")].toArray();
        QJsonObject item = records[0].toObject();
        item[QStringLiteral("SubCategory")] = 0xABCD;
        records[0] = item;
        expected[QStringLiteral("Items")] = records;
        const QString expectedPath = Dir->filePath(QStringLiteral("expected.qbn"));
        QVERIFY(QuestFiles::Import(expected, expectedPath));
        QCOMPARE(QuestFiles::Read(path), QuestFiles::Read(expectedPath));
    }
};

LANTERN_GUI_TEST_MAIN(XSelectionPasteTest)
#include "XSelectionPasteTest.moc"
