/*
 * Checks that a label built with a top, left and caption places itself there and fits its width to
 * the caption, and that neither a later caption nor showing the parent resizes it.
 */
#include "TChildLabel.h"
#include "GuiTestMain.h"

#include <QTest>

class TChildLabelTest : public QObject {
    Q_OBJECT

  private slots:
    void placesAndSizesItselfOnce_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::newRow("Zero") << QStringLiteral("Zero") << 50 << 8;
        QTest::newRow("Quest Number") << QStringLiteral("Quest Number") << 200 << 8;
        QTest::newRow("empty") << QString() << 2 << 120;
    }
    void placesAndSizesItselfOnce() {
        QFETCH(QString, caption);
        QFETCH(int, top);
        QFETCH(int, left);
        QWidget parent;
        auto* label = new TChildLabel(&parent, top, left, caption);
        QCOMPARE(label->parentWidget(), &parent);
        QCOMPARE(label->text(), caption);
        // The constructor takes top before left, while QRect wants x first: "Zero" with top 50 and
        // left 8 lies at (8, 50). The empty caption still gets a width of 6.
        QCOMPARE(label->geometry(),
                 QRect(left, top, label->fontMetrics().horizontalAdvance(caption) + 6, 19));
        QSize size = label->size();
        label->setText(QStringLiteral("A caption much longer than the first one"));
        parent.show();
        QCOMPARE(label->size(), size);
    }

    void componentConstructorIsAPlainLabel() {
        QWidget parent;
        TChildLabel label(&parent);
        QCOMPARE(label.parentWidget(), &parent);
        QVERIFY(label.text().isEmpty());
    }
};

LANTERN_GUI_TEST_MAIN(TChildLabelTest)
#include "TChildLabelTest.moc"
