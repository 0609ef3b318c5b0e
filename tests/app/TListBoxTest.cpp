// The record list: program operations raise nothing, the user's moves raise
// LineSelected once each, and a refill with the same lines keeps the view.

#include "TListBox.h"
#include "GuiTestMain.h"
#include "TTitlePanel.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class TListBoxTest : public QObject {
    Q_OBJECT

    static void Fill(TListBox& list, int count) {
        list.Clear();
        for (int k = 0; k < count; ++k)
            list.Append("Item #" + std::to_string(k));
        list.Append("<new>");
    }

  private slots:
    void programOperationsAreSilent() {
        TListBox list;
        QSignalSpy selected(&list, &TListBox::LineSelected);
        Fill(list, 3);
        QCOMPARE(list.LineCount(), 4);
        QCOMPARE(list.SelectedLine(), -1);
        list.SelectLine(2);
        QCOMPARE(list.SelectedLine(), 2);
        Fill(list, 3);
        list.SelectLine(0);
        list.SelectLine(7);
        QCOMPARE(list.SelectedLine(), -1);
        list.Clear();
        QCOMPARE(list.LineCount(), 0);
        QCOMPARE(selected.count(), 0);
    }

    void userMovesRaiseLineSelected_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("line");
        QTest::newRow("Down") << int(Qt::Key_Down) << 2;
        QTest::newRow("Up") << int(Qt::Key_Up) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 3;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    }
    void userMovesRaiseLineSelected() {
        QFETCH(int, key);
        QFETCH(int, line);
        TListBox list;
        list.resize(120, 200);
        list.show();
        Fill(list, 3);
        list.SelectLine(1);
        QSignalSpy selected(&list, &TListBox::LineSelected);
        QTest::keyClick(&list, static_cast<Qt::Key>(key));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(list.SelectedLine(), line);

        const QRect third = list.visualRect(list.model()->index(2, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(list.SelectedLine(), 2);
        QCOMPARE(selected.count(), line == 2 ? 1 : 2);
    }

    // The section refills the list after every event; the same lines must not
    // reset the view (its scroll position and selection stay), and a changed
    // line is shown.
    void refillKeepsTheView() {
        TListBox list;
        list.resize(120, 100);
        list.show();
        Fill(list, 500);
        list.SelectLine(400);
        const int scrolled = list.verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
        Fill(list, 500);
        list.SelectLine(400);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(list.verticalScrollBar()->value(), scrolled);

        list.Clear();
        for (int k = 0; k < 500; ++k)
            list.Append(k == 400 ? std::string("Item #400 changed") : "Item #" + std::to_string(k));
        list.Append("<new>");
        list.SelectLine(400);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.LineText(400), QStringLiteral("Item #400 changed"));

        Fill(list, 499);
        QCOMPARE(list.LineCount(), 500);
        QCOMPARE(resets.count(), 1);
    }

    // A filter shows some lines; the keys move over what is shown and the
    // list speaks of the lines' own numbers, whatever is hidden.
    void filteredKeysSpeakOfLines_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("line");
        QTest::newRow("Down to the next shown line") << int(Qt::Key_Down) << 7;
        QTest::newRow("Up to the previous shown line") << int(Qt::Key_Up) << 2;
        QTest::newRow("End to <new>") << int(Qt::Key_End) << 10;
        QTest::newRow("Home to the first shown") << int(Qt::Key_Home) << 2;
    }
    void filteredKeysSpeakOfLines() {
        QFETCH(int, key);
        QFETCH(int, line);
        TListBox list;
        list.resize(120, 200);
        list.show();
        Fill(list, 10);
        list.SelectLine(5);
        list.SetShownLines(std::vector<int>{2, 7});
        // The selected line and "<new>" stay shown besides.
        QCOMPARE(list.ShownCount(), 4);
        QCOMPARE(list.SelectedLine(), 5);
        QSignalSpy selected(&list, &TListBox::LineSelected);
        QTest::keyClick(&list, static_cast<Qt::Key>(key));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(list.SelectedLine(), line);
        QCOMPARE(list.LineText(line),
                 line == 10 ? QStringLiteral("<new>") : QStringLiteral("Item #%1").arg(line));
    }

    // A line the program selects is shown; a refill keeps the filter; no
    // filter shows every line again with the selection kept.
    void filterFollowsTheProgram() {
        TListBox list;
        QSignalSpy selected(&list, &TListBox::LineSelected);
        Fill(list, 10);
        list.SetShownLines(std::vector<int>{2, 7});
        QCOMPARE(list.ShownCount(), 3);
        list.SelectLine(4);
        QCOMPARE(list.ShownCount(), 4);
        QCOMPARE(list.ShownLine(1), 4);
        QCOMPARE(list.SelectedLine(), 4);
        Fill(list, 5); // lines 7 and beyond are gone; "<new>" is line 5
        list.SelectLine(4);
        QCOMPARE(list.ShownCount(), 3);
        QCOMPARE(list.ShownLine(2), 5);
        list.SetShownLines(std::nullopt);
        QVERIFY(!list.Filtered());
        QCOMPARE(list.ShownCount(), 6);
        QCOMPARE(list.SelectedLine(), 4);
        QCOMPARE(selected.count(), 0);
    }

    void lineTextIsLatin1() {
        TListBox list;
        list.Clear();
        list.Append("caf\xE9");
        QCOMPARE(list.LineText(0), QString::fromUtf8("caf\xC3\xA9"));
    }

    void titlePanel() {
        TTitlePanel title(QStringLiteral("? Item(s)"));
        QCOMPARE(title.text(), QStringLiteral("? Item(s)"));
        QVERIFY(title.font().bold());
        title.SetCaption("3 Item(s)");
        QCOMPARE(title.text(), QStringLiteral("3 Item(s)"));
    }
};

LANTERN_GUI_TEST_MAIN(TListBoxTest)
#include "TListBoxTest.moc"
