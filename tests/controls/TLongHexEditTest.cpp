/*
 * Checks a line edit that shows a one, two or four byte number as hex digits behind a fixed 0x
 * prefix, and the plain masked edit it builds on. THexFixture supplies an edit with spies on two
 * events: OnChange follows successful sets by the program and effective edits by the user,
 * OnModified only the latter. The tests set values or send keys, clipboard text and input method
 * events, then compare the shown text, the event counts and the value read back. Reading an
 * incomplete number or using the wrong width is expected to throw.
 */
#include "TLongHexEdit.h"
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include <memory>

namespace {

// Two decimal places with the underscore as blank, for the tests that use TMaskEdit without the
// hex layer.
const QString Number = QStringLiteral("!00;0;_");

// Any mask other than the one-byte and two-byte ones gets eight digits.
QString ZerosFor(const QString& mask) {
    return mask == CharHexMask    ? QStringLiteral("00")
           : mask == ShortHexMask ? QStringLiteral("0000")
                                  : QStringLiteral("00000000");
}

// An edit of the mask's width holding zeros, with spies on both events.
struct THexFixture {
    // The spies attach only after construction, so setting the initial zeros is not counted and
    // both start at 0.
    explicit THexFixture(const QString& mask = ShortHexMask)
        : Edit(std::make_unique<TLongHexEdit>(nullptr, 0, 0, mask, ZerosFor(mask))),
          Changes(Edit.get(), &TMaskEdit::OnChange),
          Modifications(Edit.get(), &TLongHexEdit::OnModified) {}

    std::unique_ptr<TLongHexEdit> Edit;
    QSignalSpy Changes;
    QSignalSpy Modifications;
};

// Picks the setter by byte count, whatever mask the edit has, so a test can also call one that
// does not fit. A value too large for the setter loses its upper bits: 0x1234 with one byte is
// written as 0x34.
void SetByWidth(TLongHexEdit& edit, int bytes, quint32 value) {
    if (bytes == 1)
        edit.SetCharValue(static_cast<std::uint8_t>(value));
    else if (bytes == 2)
        edit.SetShortValue(static_cast<std::uint16_t>(value));
    else
        edit.SetLongValue(value);
}

quint32 GetByWidth(TLongHexEdit& edit, int bytes) {
    if (bytes == 1)
        return edit.GetCharValue();
    if (bytes == 2)
        return edit.GetShortValue();
    return edit.GetLongValue();
}

} // namespace

class TLongHexEditTest : public QObject {
    Q_OBJECT

  private slots:
    void programSetsShowTheDigitsAndFireOnChangeOnly_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short 0x1234") << ShortHexMask << 2 << 0x1234u << QStringLiteral("0x 12 34");
        QTest::newRow("short 0x8000") << ShortHexMask << 2 << 0x8000u << QStringLiteral("0x 80 00");
        QTest::newRow("long all ones")
            << LongHexMask << 4 << 0xFFFFFFFFu << QStringLiteral("0x FF FF FF FF");
        QTest::newRow("long digits")
            << LongHexMask << 4 << 0x0123ABCDu << QStringLiteral("0x 01 23 AB CD");
        QTest::newRow("char 0x1F") << CharHexMask << 1 << 0x1Fu << QStringLiteral("0x 1F");
    }
    void programSetsShowTheDigitsAndFireOnChangeOnly() {
        QFETCH(QString, mask);
        QFETCH(int, bytes);
        QFETCH(quint32, value);
        QFETCH(QString, shown);
        THexFixture f(mask);
        SetByWidth(*f.Edit, bytes, value);
        QCOMPARE(f.Edit->EditText(), shown);
        QCOMPARE(f.Edit->text(), shown);
        QCOMPARE(GetByWidth(*f.Edit, bytes), value);
        QCOMPARE(f.Changes.count(), 1);
        QVERIFY(AllFrom(f.Changes, f.Edit.get()));
        // The same value again still tells the listeners of OnChange.
        SetByWidth(*f.Edit, bytes, value);
        QCOMPARE(f.Changes.count(), 2);
        // A write by the program is no user change, so OnModified stays quiet and the modified
        // flag stays clear.
        QCOMPARE(f.Modifications.count(), 0);
        QVERIFY(!f.Edit->Modified());
    }

    void operationsOfAnotherWidthFailAndChangeNothing_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("bytes");
        QTest::newRow("char on short") << ShortHexMask << 1;
        QTest::newRow("long on short") << ShortHexMask << 4;
        QTest::newRow("short on char") << CharHexMask << 2;
        QTest::newRow("short on long") << LongHexMask << 2;
    }
    void operationsOfAnotherWidthFailAndChangeNothing() {
        QFETCH(QString, mask);
        QFETCH(int, bytes);
        THexFixture f(mask);
        QString before = f.Edit->EditText();
        // 0x12 fits every width, so only the mismatch between setter and mask can be the cause.
        QCOMPARE(ErrorOf([&] { SetByWidth(*f.Edit, bytes, 0x12); }),
                 QStringLiteral("EBadMaskType"));
        QCOMPARE(ErrorOf([&] { GetByWidth(*f.Edit, bytes); }), QStringLiteral("EBadMaskType"));
        // The refusal comes before any change: the text is intact and OnChange has not fired.
        QCOMPARE(f.Edit->EditText(), before);
        QCOMPARE(f.Changes.count(), 0);
    }

    void constructorsSetMaskTextAndWidth_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        QTest::newRow("long") << LongHexMask << QStringLiteral("00000000") << 115
                              << QStringLiteral("0x 00 00 00 00");
        QTest::newRow("short") << ShortHexMask << QStringLiteral("1234") << 70
                               << QStringLiteral("0x 12 34");
        QTest::newRow("char") << CharHexMask << QStringLiteral("00") << 45
                              << QStringLiteral("0x 00");
    }
    void constructorsSetMaskTextAndWidth() {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QWidget parent;
        // The position is given as top, then left, so 12, 160 becomes QPoint(160, 12).
        auto* edit = new TLongHexEdit(&parent, 12, 160, mask, text);
        QCOMPARE(edit->parentWidget(), &parent);
        QCOMPARE(edit->pos(), QPoint(160, 12));
        QCOMPARE(edit->width(), width);
        QCOMPARE(edit->EditMask(), mask);
        // Text leaves out the prefix and the spaces that EditText shows: 1234 against 0x 12 34.
        QCOMPARE(edit->Text(), text);
        QCOMPARE(edit->EditText(), shown);
    }

    void componentConstructorHoldsALongZero() {
        TLongHexEdit edit;
        QCOMPARE(edit.EditMask(), LongHexMask);
        QCOMPARE(edit.Text(), QStringLiteral("00000000"));
        QCOMPARE(edit.GetLongValue(), 0u);
        QCOMPARE(ErrorOf([&] { edit.GetShortValue(); }), QStringLiteral("EBadMaskType"));
    }

    void typedKeysAreFilteredAndTold_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("events");
        // Typing overwrites: the A replaces the first zero and the other three digits stay.
        QTest::newRow("lower-case a becomes A")
            << QStringLiteral("a") << QStringLiteral("0x A0 00") << 1;
        QTest::newRow("four digits") << QStringLiteral("12fe") << QStringLiteral("0x 12 FE") << 4;
        QTest::newRow("g is dropped") << QStringLiteral("g") << QStringLiteral("0x 00 00") << 0;
        QTest::newRow("G is dropped") << QStringLiteral("G") << QStringLiteral("0x 00 00") << 0;
        QTest::newRow("z is dropped") << QStringLiteral("z") << QStringLiteral("0x 00 00") << 0;
        QTest::newRow("punctuation is refused")
            << QStringLiteral("-+. ") << QStringLiteral("0x 00 00") << 0;
        // A dropped key neither moves the caret nor raises an event, so the 2 lands in the second
        // place and three keys give two events.
        QTest::newRow("dropped keys between digits")
            << QStringLiteral("1x2") << QStringLiteral("0x 12 00") << 2;
        QTest::newRow("typing past the end")
            << QStringLiteral("123456") << QStringLiteral("0x 12 34") << 4;
    }
    void typedKeysAreFilteredAndTold() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, events);
        THexFixture f;
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        QTest::keyClicks(f.Edit.get(), keys);
        QCOMPARE(f.Edit->EditText(), shown);
        QCOMPARE(f.Changes.count(), events);
        QCOMPARE(f.Modifications.count(), events);
        QVERIFY(AllFrom(f.Modifications, f.Edit.get()));
        // The edit has reported the change through OnModified and leaves the flag clear, unlike
        // the plain TMaskEdit tested further down.
        QVERIFY(!f.Edit->Modified());
    }

    void typingTheSameDigitTellsNothing() {
        THexFixture f;
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        QTest::keyClick(f.Edit.get(), '0');
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 00 00"));
        QCOMPARE(f.Changes.count(), 0);
        // The caret still advances. The first digit stands at column 3, after the prefix and a
        // space, so typing it leaves the caret at 4.
        QCOMPARE(f.Edit->cursorPosition(), 4);
    }

    void deletedDigitsMakeTheValueIncomplete_data() {
        // Counts columns of the shown text from 0, prefix and spaces included. Six presses pass
        // the prefix, the first two digits and both spaces, which puts the caret before the third
        // digit; four put it just behind the first.
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("readError");
        QTest::addColumn<QString>("writeError");
        // A blank first digit makes both reading and writing fail with the short message. A blank
        // further on fails only the read, with the longer message, and a write then succeeds,
        // which the empty writeError stands for.
        const QString bad = QStringLiteral("EBadMaskType");
        const QString notHex = QStringLiteral("EBadMaskType : Not Hex Character.");
        QTest::newRow("delete the first digit")
            << 0 << int(Qt::Key_Delete) << QStringLiteral("0x _2 34") << bad << bad;
        QTest::newRow("backspace the first digit")
            << 4 << int(Qt::Key_Backspace) << QStringLiteral("0x _2 34") << bad << bad;
        QTest::newRow("delete the third digit")
            << 6 << int(Qt::Key_Delete) << QStringLiteral("0x 12 _4") << notHex << QString();
        QTest::newRow("backspace the last digit")
            << 8 << int(Qt::Key_Backspace) << QStringLiteral("0x 12 3_") << notHex << QString();
    }
    void deletedDigitsMakeTheValueIncomplete() {
        QFETCH(int, rights);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(QString, readError);
        QFETCH(QString, writeError);
        THexFixture f;
        f.Edit->SetShortValue(0x1234);
        // SetShortValue has fired OnChange once; clearing leaves only the key's own event to
        // count. OnModified needs no reset, since program writes do not raise it.
        f.Changes.clear();
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        for (int i = 0; i < rights; ++i)
            QTest::keyClick(f.Edit.get(), Qt::Key_Right);
        QTest::keyClick(f.Edit.get(), Qt::Key(key));
        QCOMPARE(f.Edit->EditText(), shown);
        QCOMPARE(f.Changes.count(), 1);
        QCOMPARE(f.Modifications.count(), 1);
        QCOMPARE(ErrorOf([&] { f.Edit->GetShortValue(); }), readError);
        QCOMPARE(ErrorOf([&] { f.Edit->SetShortValue(0x5678); }), writeError);
        QCOMPARE(f.Edit->EditText(), writeError.isEmpty() ? QStringLiteral("0x 56 78") : shown);
        QCOMPARE(f.Modifications.count(), 1);
    }

    void typingOverASelection() {
        THexFixture f;
        f.Edit->SetShortValue(0x1234);
        QTest::keyClick(f.Edit.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.Edit.get(), '7');
        // Replacing the selection blanks every digit and then places the 7, all as one change. The
        // three further keys fill the blanks, which makes four modifications.
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 7_ __"));
        QCOMPARE(ErrorOf([&] { f.Edit->GetShortValue(); }),
                 QStringLiteral("EBadMaskType : Not Hex Character."));
        QTest::keyClicks(f.Edit.get(), QStringLiteral("bcd"));
        QCOMPARE(f.Edit->GetShortValue(), 0x7BCD);
        QCOMPARE(f.Modifications.count(), 4);
    }

    void pasteGoesThroughTheKeyFilter_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("events");
        QTest::newRow("digits") << QStringLiteral("5678") << QStringLiteral("0x 56 78") << 1;
        QTest::newRow("lower case") << QStringLiteral("ab12") << QStringLiteral("0x AB 12") << 1;
        // The prefix and spaces are accepted where the mask has them, so text copied from such an
        // edit can be pasted back.
        QTest::newRow("the shown form")
            << QStringLiteral("0x 9A BC") << QStringLiteral("0x 9A BC") << 1;
        QTest::newRow("the shown form in lower case")
            << QStringLiteral("0x de f0") << QStringLiteral("0x DE F0") << 1;
        // One unacceptable character rejects the whole paste, so the selected digits are not
        // cleared either. Typed keys and input method text behave otherwise: there only the bad
        // characters are dropped.
        QTest::newRow("letters beyond F")
            << QStringLiteral("12zz") << QStringLiteral("0x 12 34") << 0;
        QTest::newRow("punctuation") << QStringLiteral("12-4") << QStringLiteral("0x 12 34") << 0;
        QTest::newRow("beyond Latin-1")
            << QStringLiteral("12\u20ac4") << QStringLiteral("0x 12 34") << 0;
        QTest::newRow("one digit") << QStringLiteral("9") << QStringLiteral("0x 9_ __") << 1;
    }
    void pasteGoesThroughTheKeyFilter() {
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        QFETCH(int, events);
        THexFixture f;
        f.Edit->SetShortValue(0x1234);
        f.Changes.clear();
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(f.Edit.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.Edit.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Edit->EditText(), shown);
        QCOMPARE(f.Changes.count(), events);
        QCOMPARE(f.Modifications.count(), events);
    }

    // Text an input method commits is typed from the caret through the key
    // filter and the mask, as one change: one OnChange, one OnModified.
    void inputMethodCommitIsTypedAsOneChange_data() {
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("events");
        QTest::newRow("one digit") << QStringLiteral("5") << QStringLiteral("0x 52 34") << 1;
        // Starting from 12 34, the text runs over two digits, skips the space and overwrites the 3
        // with C; the 4 lies beyond the three characters and stays.
        QTest::newRow("lower case, over the literal")
            << QStringLiteral("abc") << QStringLiteral("0x AB C4") << 1;
        QTest::newRow("letters beyond F dropped")
            << QStringLiteral("9z8") << QStringLiteral("0x 98 34") << 1;
        QTest::newRow("past the end")
            << QStringLiteral("abcdef") << QStringLiteral("0x AB CD") << 1;
        QTest::newRow("the same digits") << QStringLiteral("12") << QStringLiteral("0x 12 34") << 0;
        QTest::newRow("only refused characters")
            << QStringLiteral("g-\u20ac") << QStringLiteral("0x 12 34") << 0;
    }
    void inputMethodCommitIsTypedAsOneChange() {
        QFETCH(QString, commit);
        QFETCH(QString, shown);
        QFETCH(int, events);
        THexFixture f;
        f.Edit->SetShortValue(0x1234);
        f.Changes.clear();
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        // Text still being composed must not reach the digits. The counts checked at the end
        // include this step, so it may not raise an event either.
        QInputMethodEvent preedit(QStringLiteral("ab"), {});
        QApplication::sendEvent(f.Edit.get(), &preedit);
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 12 34"));
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(f.Edit.get(), &event);
        QCOMPARE(f.Edit->EditText(), shown);
        QCOMPARE(f.Changes.count(), events);
        QCOMPARE(f.Modifications.count(), events);
        QVERIFY(AllFrom(f.Modifications, f.Edit.get()));
        QVERIFY(!f.Edit->Modified());
    }

    void cutCopiesAndClearsTheSelection() {
        THexFixture f;
        f.Edit->SetShortValue(0x1234);
        QTest::keyClick(f.Edit.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.Edit.get(), Qt::Key_X, Qt::ControlModifier);
        // The clipboard gets the shown form with its prefix. Afterwards Text is empty, because it
        // leaves out blanks as well as literals.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0x 12 34"));
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x __ __"));
        QCOMPARE(f.Edit->Text(), QString());
        QCOMPARE(f.Modifications.count(), 1);
    }

    void editingKeysOfTheLineEditCannotBypassTheMask_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("delete to end of line") << int(Qt::Key_K) << int(Qt::ControlModifier);
        QTest::newRow("delete word back")
            << int(Qt::Key_W) << int(Qt::ControlModifier); // no binding on some styles
    }
    void editingKeysOfTheLineEditCannotBypassTheMask() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        THexFixture f;
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        QTest::keyClicks(f.Edit.get(), QStringLiteral("12"));
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        // With the caret at the start and two digits typed, an undo would have something to revert
        // and a delete to the end would remove everything. The unchanged text and the two events
        // from typing show that neither happened.
        QTest::keyClick(f.Edit.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 12 00"));
        QCOMPARE(f.Changes.count(), 2);
    }

    void aThrowingHandlerIsShownNotPropagated() {
        TRecordingMessageBox boxes;
        THexFixture f;
        // The edit is also the context object, so the connection ends with it. The handler runs
        // inside the key event, and an exception must not escape through Qt's event dispatch; it
        // is expected in the recorded box instead.
        connect(f.Edit.get(), &TLongHexEdit::OnModified, f.Edit.get(),
                [](QObject*) { throw Exception("Handler failed"); });
        QTest::keyClick(f.Edit.get(), Qt::Key_Home);
        QTest::keyClick(f.Edit.get(), '5');
        // The digit was placed before the handler ran, and the failure does not take it back.
        QCOMPARE(f.Edit->EditText(), QStringLiteral("0x 50 00"));
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        QCOMPARE(boxes.Shown[0].Text, std::string("Handler failed."));
        QCOMPARE(boxes.Shown[0].Caption, std::string("Lantern 95"));
        QVERIFY(boxes.Shown[0].Icon == TMsgIcon::Error);
    }

    void maskedEditKeepsTheModifiedFlagUntilTheProgramSetsText() {
        TMaskEdit edit(Number);
        QSignalSpy changes(&edit, &TMaskEdit::OnChange);
        edit.SetText(QStringLiteral("00"));
        QCOMPARE(changes.count(), 1);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, QStringLiteral("4x2"));
        QCOMPARE(edit.Text(), QStringLiteral("42"));
        QVERIFY(edit.Modified());
        QCOMPARE(changes.count(), 3);
        edit.SetText(QStringLiteral("07"));
        QVERIFY(!edit.Modified());
        QCOMPARE(edit.EditText(), QStringLiteral("07"));
        QCOMPARE(changes.count(), 4);
        edit.SetText(QStringLiteral("07"));
        // Setting equal text is silent here, whereas the hex edit's setters fire OnChange even for
        // the same number.
        QCOMPARE(changes.count(), 4);
    }

    void maskedEditReadsTheLineEditsSetTextThroughTheMask_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("value text") << QStringLiteral("31") << QStringLiteral("31");
        QTest::newRow("one digit") << QStringLiteral("5") << QStringLiteral("5");
        QTest::newRow("not digits") << QStringLiteral("ab") << QString();
    }
    void maskedEditReadsTheLineEditsSetTextThroughTheMask() {
        QFETCH(QString, text);
        QFETCH(QString, value);
        TMaskEdit edit(Number);
        edit.SetText(QStringLiteral("00"));
        QSignalSpy changes(&edit, &TMaskEdit::OnChange);
        // This is QLineEdit's own setter, spelled with a small s. Its text must pass the mask too:
        // 5 leaves one place blank, which Text omits, and ab leaves nothing but blanks. Starting
        // from 00, every row is exactly one change.
        edit.setText(text);
        QCOMPARE(edit.Text(), value);
        QCOMPARE(edit.text(), edit.EditText());
        QCOMPARE(changes.count(), 1);
        QVERIFY(!edit.Modified());
    }

    void unsupportedMaskIsRefused() {
        // The constructor throws and names the mask, so no edit with an unsupported mask comes
        // into being.
        QCOMPARE(ErrorOf([] { TMaskEdit edit(QStringLiteral("!LLL;0;_")); }),
                 QStringLiteral("Unsupported edit mask \"!LLL;0;_\""));
    }
};

LANTERN_GUI_TEST_MAIN(TLongHexEditTest)
#include "TLongHexEditTest.moc"
