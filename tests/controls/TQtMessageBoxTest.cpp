/*
 * Runs the message box service against real Qt boxes and answers them from a timer. Show does not
 * return while its modal box is open, so a test first arms a TAnswer and then calls Show. The
 * timer fires inside the box's own event loop, copies what the box displays and presses a button,
 * which lets Show return. The test then compares the returned result and the copies. Without
 * arming first, nobody would press a button and the test would hang.
 */
#include "TQtMessageBox.h"
#include "GuiTestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Answers the next modal box by pressing one of its buttons, after recording
// what it showed.
struct TAnswer {
    // Must be one of the buttons the box offers, since QMessageBox::button returns null for one it
    // does not have.
    QMessageBox::StandardButton Press;
    QString Text, Caption;
    // NoIcon here and AutoText below differ from what the tests expect, so values left unfilled
    // cannot pass for recorded ones.
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    Qt::TextFormat Format = Qt::AutoText;

    // The timer keeps a pointer to this object, so the object must live until Show has returned.
    // One call answers one box.
    void Arm() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda: it is recorded, but the box stays open.
            QVERIFY(box);
            Text = box->text();
            Caption = box->windowTitle();
            Icon = box->icon();
            Buttons = box->standardButtons();
            Format = box->textFormat();
            // Pressed last, because the click ends the box and the values above have to be read
            // before that.
            box->button(Press)->click();
        });
    }
};

class TQtMessageBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // Enum values travel as int and are cast back in the test. The pressed button is Qt's
    // constant, while the result is the service's own.
    void showsTheBoxAndReturnsThePressedButton_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("expectedButtons");
        QTest::addColumn<int>("expectedIcon");
        QTest::newRow("warning OK")
            << int(TMsgButtons::OK) << int(TMsgIcon::Warning) << int(QMessageBox::Ok)
            << int(TMsgResult::OK) << int(QMessageBox::Ok) << int(QMessageBox::Warning);
        QTest::newRow("question No")
            << int(TMsgButtons::YesNoCancel) << int(TMsgIcon::Question) << int(QMessageBox::No)
            << int(TMsgResult::No) << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            << int(QMessageBox::Question);
        // Same box as the row before with another button pressed, so a result that depended only
        // on the button set would fail.
        QTest::newRow("question Cancel")
            << int(TMsgButtons::YesNoCancel) << int(TMsgIcon::Question) << int(QMessageBox::Cancel)
            << int(TMsgResult::Cancel)
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            << int(QMessageBox::Question);
        QTest::newRow("error yes")
            << int(TMsgButtons::YesNo) << int(TMsgIcon::Error) << int(QMessageBox::Yes)
            << int(TMsgResult::Yes) << int(QMessageBox::Yes | QMessageBox::No)
            << int(QMessageBox::Critical);
    }

    void showsTheBoxAndReturnsThePressedButton() {
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, press);
        QFETCH(int, result);
        QFETCH(int, expectedButtons);
        QFETCH(int, expectedIcon);
        TQtMessageBox service;
        TAnswer answer{QMessageBox::StandardButton(press), {}, {}, QMessageBox::NoIcon, {}};
        answer.Arm();
        TMsgResult got = service.Show("Line one\nLine two", "Confirm Close", TMsgIcon(icon),
                                      TMsgButtons(buttons));
        QCOMPARE(int(got), result);
        QCOMPARE(answer.Text, QString("Line one\nLine two"));
        QCOMPARE(answer.Caption, QString("Confirm Close"));
        QCOMPARE(int(answer.Icon), expectedIcon);
        QCOMPARE(int(answer.Buttons), expectedButtons);
    }

    // Messages quote file names and database strings: a text that looks like
    // HTML is shown as it is.
    void textIsShownAsPlainText() {
        TQtMessageBox service;
        TAnswer answer{QMessageBox::Ok, {}, {}, QMessageBox::NoIcon, {}};
        answer.Arm();
        service.Show("<h1>Big</h1> R&D.qbn: EEndOfFile.", "Lantern 95", TMsgIcon::Error,
                     TMsgButtons::OK);
        // The ampersand must also arrive single and not doubled as in a caption or label.
        QCOMPARE(answer.Text, QStringLiteral("<h1>Big</h1> R&D.qbn: EEndOfFile."));
        // QMessageBox::text returns the string it was given whatever the format, so only this
        // check shows that the tags are not rendered. With AutoText, Qt would take the h1 tag as
        // rich text.
        QCOMPARE(answer.Format, Qt::PlainText);
    }
};

LANTERN_GUI_TEST_MAIN(TQtMessageBoxTest)
#include "TQtMessageBoxTest.moc"
