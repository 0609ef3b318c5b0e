// The quest name box: names written and read back, the warning and the held
// name of a non-standard one (UTF-8 file names included), the number edit,
// and the held name dropped as soon as the user touches any part.

#include "CQuestNameBox.h"
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TFifthCharList.h"
#include "TGivenList.h"
#include "TGuildTypeList.h"
#include "TMaskEdit.h"
#include "TMinLevelList.h"
#include "TPCStatusList.h"

#include <QTest>

#include <map>

namespace {

// The callers spell non-ASCII characters as byte escapes, so the tests do not depend on the
// encoding of the source.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// A standard name has eight characters: guild, a fixed 0, PC status, minimum level, fifth
// character, given, and two digits for the number. S0B4X307 is thus guild S, status B, level 4,
// fifth X, given 3 and number 07.
class TQuestNameBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void aFreshBoxReadsItsListsInitialTexts() {
        TQuestNameBox box;
        QCOMPARE(box.QuestName(), QStringLiteral("A0A00Y00"));
        QCOMPARE(box.title(), QStringLiteral("A0A00Y00"));
        QVERIFY(!box.NonStandard());
        // The raw name starts with a C at the third character where the lists give A. As no name
        // is held yet, QuestName comes from the parts and not from this text.
        QCOMPARE(box.RawName(), QStringLiteral("A0C00Y00"));
        QCOMPARE(box.QuestNumberEdit->EditText(), QStringLiteral("00"));
    }

    void rowsInScreenOrder() {
        TQuestNameBox box;
        QCOMPARE(box.GuildTypeBox->pos(), QPoint(110, 17));
        QCOMPARE(box.PCStatusBox->pos(), QPoint(110, 77));
        // The fifth character sits above the minimum level.
        QCOMPARE(box.FifthCharBox->pos(), QPoint(110, 107));
        QCOMPARE(box.MinLevelBox->pos(), QPoint(110, 137));
        QCOMPARE(box.GivenBox->pos(), QPoint(110, 167));
        QCOMPARE(box.QuestNumberEdit->pos(), QPoint(110, 197));
        QCOMPARE(box.QuestNumberEdit->width(), 60);
        QCOMPARE(box.GivenBox->width(), 130);
        // The last row must lie inside the minimum height, or a tight layout could cut it off.
        QVERIFY(box.minimumHeight() > box.QuestNumberEdit->geometry().bottom());
    }

    // A name that warns is held as text and reads back upper-cased. One that does not warn is
    // split over the parts and reads back from them, so a letter missing from a list is lost
    // without a warning.
    void writtenNames_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("lower case is upper-cased")
            << QStringLiteral("a0a00y00") << false << QStringLiteral("A0A00Y00");
        QTest::newRow("every part")
            << QStringLiteral("s0b4x307") << false << QStringLiteral("S0B4X307");
        QTest::newRow("seven characters")
            << QStringLiteral("A0A00Y0") << true << QStringLiteral("A0A00Y0");
        // The second character belongs to no list and has to be 0.
        QTest::newRow("no zero at 2")
            << QStringLiteral("A1A00Y00") << true << QStringLiteral("A1A00Y00");
        // The given list has an L, yet the name check does not accept it, so the name is held.
        QTest::newRow("L is offered but refused")
            << QStringLiteral("A0A00L00") << true << QStringLiteral("A0A00L00");
        QTest::newRow("PC status D")
            << QStringLiteral("A0D00Y00") << true << QStringLiteral("A0D00Y00");
        QTest::newRow("5th char 2")
            << QStringLiteral("A0A02Y00") << true << QStringLiteral("A0A02Y00");
        QTest::newRow("short word, upper-cased")
            << QStringLiteral("test") << true << QStringLiteral("TEST");
        // Passing names with a character their list does not offer: the list
        // keeps its letter.
        QTest::newRow("B passes, the given list keeps Y")
            << QStringLiteral("A0A00B00") << false << QStringLiteral("A0A00Y00");
        // The 9 passes the name check but the guild list has no such entry, so the list stays on
        // the A of a fresh box.
        QTest::newRow("guild 9") << QStringLiteral("90A00Y00") << false
                                 << QStringLiteral("A0A00Y00");
        // Same at the fourth character: 9 is not offered, so the level stays at 0.
        QTest::newRow("min level 9")
            << QStringLiteral("A0A90Y00") << false << QStringLiteral("A0A00Y00");
        // The number edit takes digits only: held rather than lost.
        QTest::newRow("number not digits")
            << QStringLiteral("a0a00yx5") << true << QStringLiteral("A0A00YX5");
        // Names from UTF-8 file names: held as they were, ASCII upper-cased.
        QTest::newRow("e-acute, eight bytes")
            << Utf8("a0a00y\xC3\xA9") << true << Utf8("A0A00Y\xC3\xA9");
        // Eight characters but nine bytes in UTF-8, with a last character that is no digit. The
        // accented letter keeps its case, as only ASCII is upper-cased.
        QTest::newRow("e-acute, eight characters")
            << Utf8("a0a00y0\xC3\xA9") << true << Utf8("A0A00Y0\xC3\xA9");
        // Full Unicode upper-casing would turn the sharp s into SS and make the name a character
        // longer. The literal is split because a hex escape takes in the hex digits that follow,
        // and would swallow the 0a00.
        QTest::newRow("sharp s") << Utf8("\xC3\x9F"
                                         "0a00y00")
                                 << true
                                 << Utf8("\xC3\x9F"
                                         "0A00Y00");
        // This character takes two UTF-16 units, so the QString has length 8 although it shows
        // seven characters. The right length alone must not make it standard, and the pair must
        // survive intact.
        QTest::newRow("outside the basic plane")
            << Utf8("a0a00y\xF0\x9F\x98\x80") << true << Utf8("A0A00Y\xF0\x9F\x98\x80");
    }
    void writtenNames() {
        QFETCH(QString, written);
        QFETCH(bool, warns);
        QFETCH(QString, readBack);
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        QSignalSpy changes(&box, &TQuestNameBox::OnNameChange);
        box.SetQuestName(written);
        QCOMPARE(box.QuestName(), readBack);
        QCOMPARE(box.title(), readBack);
        QCOMPARE(box.NonStandard(), warns);
        QCOMPARE(boxes.Shown.size(), std::size_t(warns ? 1 : 0));
        // RawName is compared only for a held name, where it has to match what QuestName gives.
        if (warns) {
            QCOMPARE(box.RawName(), readBack);
            QCOMPARE(boxes.Shown[0].Text, std::string("Non Standard Quest Name"));
            QCOMPARE(boxes.Shown[0].Caption, std::string("Quest Name: Warning"));
            QCOMPARE(int(boxes.Shown[0].Icon), int(TMsgIcon::Warning));
            QCOMPARE(int(boxes.Shown[0].Buttons), int(TMsgButtons::OK));
        }
        // Even a write that changes the name is silent, since it comes from the program.
        QCOMPARE(changes.count(), 0);
    }

    void aStandardNameSetsEveryPart() {
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        // The characters differ from a fresh box in every list and in the number, so a part that
        // was not set would show: $, C, 8, 1, 3 and 36.
        box.SetQuestName(QStringLiteral("$0C81336"));
        QCOMPARE(box.GuildTypeBox->Text(), QStringLiteral("$: Vampire"));
        QCOMPARE(box.PCStatusBox->Text(), QStringLiteral("C: Non-Member"));
        QCOMPARE(box.MinLevelBox->Text(), QStringLiteral("8"));
        QCOMPARE(box.FifthCharBox->Text(), QStringLiteral("1"));
        QCOMPARE(box.GivenBox->Text(), QStringLiteral("3: Main Quest"));
        QCOMPARE(box.QuestNumberEdit->EditText(), QStringLiteral("36"));
        QCOMPARE(box.QuestName(), QStringLiteral("$0C81336"));
    }

    void aNonStandardNameLeavesThePartsAsTheyWere() {
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        box.SetQuestName(QStringLiteral("S0B4X307"));
        // TEST is held beside the parts and does not overwrite them, so the guild list and the
        // number still show the S and 07 of the name before.
        box.SetQuestName(QStringLiteral("TEST"));
        QCOMPARE(box.QuestName(), QStringLiteral("TEST"));
        QCOMPARE(box.GuildTypeBox->Text(), QStringLiteral("S: Main Quests"));
        QCOMPARE(box.QuestNumberEdit->EditText(), QStringLiteral("07"));
        // Back to a standard name, with the number edit holding 00 all along.
        box.SetQuestName(QStringLiteral("A0A00Y07"));
        box.SetQuestName(QStringLiteral("TEST"));
        // The parts already hold exactly this name, so no list or edit changes. The held TEST has
        // to be dropped by the write itself and not as a result of a part changing.
        box.SetQuestName(QStringLiteral("A0A00Y07"));
        QVERIFY(!box.NonStandard());
        QCOMPARE(box.QuestName(), QStringLiteral("A0A00Y07"));
        QCOMPARE(box.title(), QStringLiteral("A0A00Y07"));
    }

    void testThenStandardNameOnAFreshBox() {
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        box.SetQuestName(QStringLiteral("TEST"));
        QCOMPARE(box.title(), QStringLiteral("TEST"));
        // Again no part changes, since a fresh box already reads A0A00Y00, but the caption still
        // has to move away from TEST.
        box.SetQuestName(QStringLiteral("A0A00Y00"));
        QCOMPARE(box.QuestName(), QStringLiteral("A0A00Y00"));
        QCOMPARE(box.title(), QStringLiteral("A0A00Y00"));
        // The one box belongs to TEST; the standard name after it adds none.
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
    }

    // The expected names start from A0B1X307 and differ from it only in the touched part. For the
    // guild row, Down moves A to B and gives B0B1X307.
    void anyUserTouchDropsTheHeldName_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        // An arrow key picks the entry next to the standard name's letter.
        QTest::newRow("guild") << QStringLiteral("guild") << int(Qt::Key_Down)
                               << QStringLiteral("B0B1X307");
        QTest::newRow("pc status")
            << QStringLiteral("pc status") << int(Qt::Key_Down) << QStringLiteral("A0C1X307");
        // This list is walked upwards: from X, Up lands on 1.
        QTest::newRow("fifth") << QStringLiteral("fifth") << int(Qt::Key_Up)
                               << QStringLiteral("A0B11307");
        QTest::newRow("min level")
            << QStringLiteral("min level") << int(Qt::Key_Down) << QStringLiteral("A0B2X307");
        QTest::newRow("given") << QStringLiteral("given") << int(Qt::Key_Down)
                               << QStringLiteral("A0B1X407");
        // The key is unused for this row, as the test types 42 into the edit instead.
        QTest::newRow("number") << QStringLiteral("number") << 0 << QStringLiteral("A0B1X342");
    }
    void anyUserTouchDropsTheHeldName() {
        QFETCH(QString, part);
        QFETCH(int, key);
        QFETCH(QString, name);
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        // The order matters: the first name fills the parts, then the second is held without
        // touching them. After the user's touch the name must be built from the first one, with no
        // trace of A0A00L00.
        box.SetQuestName(QStringLiteral("A0B1X307"));
        box.SetQuestName(QStringLiteral("A0A00L00"));
        QVERIFY(box.NonStandard());
        // Attached after both writes, so only what the user does is counted.
        QSignalSpy changes(&box, &TQuestNameBox::OnNameChange);
        if (part == QStringLiteral("number")) {
            QTest::keyClick(box.QuestNumberEdit, Qt::Key_Home);
            QTest::keyClicks(box.QuestNumberEdit, QStringLiteral("42"));
        } else {
            const std::map<QString, QWidget*> lists = {
                {QStringLiteral("guild"), box.GuildTypeBox},
                {QStringLiteral("pc status"), box.PCStatusBox},
                {QStringLiteral("fifth"), box.FifthCharBox},
                {QStringLiteral("min level"), box.MinLevelBox},
                {QStringLiteral("given"), box.GivenBox},
            };
            // at() throws for a part name that is not in the map, so a misspelt data row cannot
            // pass unnoticed.
            QWidget* list = lists.at(part);
            QTest::keyClick(list, Qt::Key(key));
        }
        QVERIFY(!box.NonStandard());
        QCOMPARE(box.QuestName(), name);
        QCOMPARE(box.title(), name);
        // One report per change: the number took two keys.
        QCOMPARE(changes.count(), part == QStringLiteral("number") ? 2 : 1);
        // The reported sender is the name box as a whole, whichever part was touched.
        QVERIFY(AllFrom(changes, &box));
    }

    void programWritesRaiseNoNameChange() {
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        QSignalSpy changes(&box, &TQuestNameBox::OnNameChange);
        box.SetQuestName(QStringLiteral("A0A00Y07"));
        box.SetQuestName(QStringLiteral("TEST"));
        // Replaces a held name with a standard one, so the silent drop of the held name is covered
        // as well as the changed parts.
        box.SetQuestName(QStringLiteral("B0C00Y12"));
        box.QuestName();
        QCOMPARE(changes.count(), 0);
    }

    // The first key in each list only moves the cursor; the ones after it change the edit. A
    // cleared digit leaves an underscore in its place, and the other digit does not shift.
    void aNumberOfFewerThanTwoDigitsReadsQuestionMarks_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("first digit cleared") << QList<int>{Qt::Key_Home, Qt::Key_Delete}
                                             << QStringLiteral("_7") << QStringLiteral("A0A00Y??");
        QTest::newRow("second digit cleared") << QList<int>{Qt::Key_End, Qt::Key_Backspace}
                                              << QStringLiteral("0_") << QStringLiteral("A0A00Y??");
        QTest::newRow("both cleared")
            << QList<int>{Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace} << QStringLiteral("__")
            << QStringLiteral("A0A00Y??");
        // After Delete the cursor is still on the first place, so 5 fills the gap in _7 and the
        // number is whole again.
        QTest::newRow("refilled") << QList<int>{Qt::Key_Home, Qt::Key_Delete, Qt::Key_5}
                                  << QStringLiteral("57") << QStringLiteral("A0A00Y57");
    }
    void aNumberOfFewerThanTwoDigitsReadsQuestionMarks() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        TQuestNameBox box;
        box.SetQuestName(QStringLiteral("A0A00Y07"));
        QSignalSpy changes(&box, &TQuestNameBox::OnNameChange);
        for (int key : keys)
            QTest::keyClick(box.QuestNumberEdit, Qt::Key(key));
        QCOMPARE(box.QuestNumberEdit->EditText(), shown);
        QCOMPARE(box.QuestName(), name);
        QCOMPARE(box.title(), name);
        // The cursor key reports nothing, hence one less than the keys: three keys that clear both
        // digits give two reports.
        QCOMPARE(changes.count(), keys.count() - 1);
    }

    // A single ampersand in a Qt title marks a shortcut letter and is not drawn. It is doubled for
    // the caption only, while QuestName gives the name as written.
    void anAmpersandIsShownInTheCaption() {
        TRecordingMessageBox boxes;
        TQuestNameBox box;
        box.SetQuestName(QStringLiteral("A&B"));
        QCOMPARE(box.QuestName(), QStringLiteral("A&B"));
        QCOMPARE(box.title(), QStringLiteral("A&&B"));
    }
};

LANTERN_GUI_TEST_MAIN(TQuestNameBoxTest)
#include "TQuestNameBoxTest.moc"
