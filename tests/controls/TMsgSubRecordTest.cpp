// The sub-record row: the section-number word and its labels, the refused
// section codes, the NOT box and its warning, and which writes and user
// actions raise OnModified with which sender.

#include "TMsgSubRecord.h"
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TChildLabel.h"
#include "TLongHexEdit.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Compared as a whole string with what ErrorOf gives, so a change to the wording of the error
// breaks the refusal test.
const QString Refused = QStringLiteral("TMsgSubRecord::SetSectNumberUnknown Sub record Type.");

} // namespace

// Each test builds its own row on the stack, so nothing carries over between tests or data rows.
// Qt Test pairs a slot ending in _data with the slot of the same name without it, and QFETCH finds
// a column by its name and type.
class TMsgSubRecordTest : public QObject {
    Q_OBJECT

  private slots:
    // A type of 0 and a word of 0 are also what a row set to an item with index 0 gives. Only the
    // label, "Unspecified" against "Item", tells a fresh row from that one.
    void startsUnspecifiedAndClear() {
        TMsgSubRecord row;
        QCOMPARE(row.size(), QSize(280, 42));
        QVERIFY(row.title().isEmpty());
        QCOMPARE(row.TypeLabel->text(), QStringLiteral("Unspecified"));
        QCOMPARE(row.TypeLabel->pos(), QPoint(40, 16));
        QVERIFY(!row.NotCheckBox->isChecked());
        QVERIFY(row.NotCheckBox->text().isEmpty());
        QCOMPARE(row.NotCheckBox->pos(), QPoint(12, 16));
        QCOMPARE(row.IndexEdit->EditText(), QStringLiteral("0x 00 00 00 00"));
        QCOMPARE(row.IndexEdit->pos(), QPoint(160, 12));
        QCOMPARE(row.SectType, 0u);
        QCOMPARE(row.GetByte0Value(), std::uint8_t(0));
        QCOMPARE(row.GetSectNumber(), 0u);
    }

    // In the written word, bits 8 to 15 choose the section: 0x0300 gives code 3, label NPC and
    // SectType 3. The word read back joins that code with the low byte of the index. The value
    // 0x12345678 stands apart: it means a constant and comes back whole.
    void sectionNumberWordsAndLabels_data() {
        QTest::addColumn<uint>("written");
        QTest::addColumn<uint>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("sectType");
        QTest::addColumn<uint>("read");
        // Only the low byte of the index goes into the word.
        QTest::newRow("NPC") << 0x00000300u << 0x00000145u << QStringLiteral("NPC") << 3u
                             << 0x00000345u;
        // Code 0 is a real section, not a missing one: 0x00 in bits 8 to 15 plus the low byte of
        // 0x105 reads back as 0x05.
        QTest::newRow("item") << 0x00000000u << 0x00000105u << QStringLiteral("Item") << 0u
                              << 0x00000005u;
        // The low byte of the written word is not kept. 0x04AA loses its AA and takes FF from the
        // index 0x1FF, giving 0x04FF.
        QTest::newRow("location, stale low byte")
            << 0x000004AAu << 0x000001FFu << QStringLiteral("Location") << 4u << 0x000004FFu;
        QTest::newRow("timer") << 0x00000600u << 0x00000002u << QStringLiteral("Timer") << 6u
                               << 0x00000602u;
        QTest::newRow("mob") << 0x00000700u << 0x00000010u << QStringLiteral("Mob") << 7u
                             << 0x00000710u;
        // Bits 16-31 play no part.
        QTest::newRow("state, high bits ignored")
            << 0xFFFF0900u << 0x12345678u << QStringLiteral("State") << 9u << 0x00000978u;
        // The index must not leak into a constant: its low byte stays 78, where a section's word
        // would have taken AB.
        QTest::newRow("constant") << 0x12345678u << 0x000000ABu << QStringLiteral("Constant") << 1u
                                  << 0x12345678u;
        QTest::newRow("constant, any index")
            << 0x12345678u << 0xFFFFFFFFu << QStringLiteral("Constant") << 1u << 0x12345678u;
    }
    void sectionNumberWordsAndLabels() {
        QFETCH(uint, written);
        QFETCH(uint, index);
        QFETCH(QString, label);
        QFETCH(uint, sectType);
        QFETCH(uint, read);
        TMsgSubRecord row;
        QSignalSpy modified(&row, &TMsgSubRecord::OnModified);
        // The section goes in before the index, and the later index write must leave the label and
        // the type as they are.
        row.SetSectNumber(written);
        row.SetSectIndex(index);
        QCOMPARE(row.TypeLabel->text(), label);
        QCOMPARE(row.SectType, sectType);
        QCOMPARE(row.GetSectNumber(), read);
        // The index is kept in full even where the word takes one byte of it: 0x12345678 comes
        // back whole here, while the word held only 78.
        QCOMPARE(row.GetSectIndex(), index);
        QCOMPARE(modified.count(), 0);
    }

    // The codes tried here lie between and beyond the accepted 0, 3, 4, 6, 7 and 9.
    void unknownSectionCodesAreRefused_data() {
        QTest::addColumn<uint>("written");
        QTest::newRow("code 1 (a constant's type code given as a section)") << 0x00000100u;
        QTest::newRow("code 2") << 0x00000200u;
        QTest::newRow("code 5") << 0x00000500u;
        QTest::newRow("code 8") << 0x00000800u;
        QTest::newRow("code 10") << 0x00000A00u;
        QTest::newRow("code 255") << 0x0000FF00u;
        // A constant has to match in all 32 bits. One more than it falls back to being read as a
        // section, whose code is then 0x56, and that is refused.
        QTest::newRow("one off the constant") << 0x12345679u;
    }
    void unknownSectionCodesAreRefused() {
        QFETCH(uint, written);
        TMsgSubRecord row;
        // The row gets a good section and index first, so that a refused write has something to
        // damage: 0x0300 with the low byte of 0x105 must still read 0x0305 afterwards.
        row.SetSectNumber(0x00000300);
        row.SetSectIndex(0x00000105);
        QCOMPARE(ErrorOf([&] { row.SetSectNumber(written); }), Refused);
        // The row still shows and reads back what it held, so a record taken
        // from it after the error keeps its reference.
        QCOMPARE(row.TypeLabel->text(), QStringLiteral("NPC"));
        QCOMPARE(row.SectType, 3u);
        QCOMPARE(row.GetSectNumber(), 0x00000305u);
    }

    // Home and Delete blank the first of the eight digits. The blank is not taken as zero: reading
    // the word throws, although that digit lies outside the low byte the word uses.
    void anIncompleteIndexFailsTheWord() {
        TMsgSubRecord row;
        row.SetSectNumber(0x00000300);
        QTest::keyClick(row.IndexEdit, Qt::Key_Home);
        QTest::keyClick(row.IndexEdit, Qt::Key_Delete);
        QCOMPARE(ErrorOf([&] { row.GetSectNumber(); }), QStringLiteral("EBadMaskType"));
        // A constant does not look at the index.
        row.SetSectNumber(0x12345678);
        QCOMPARE(row.GetSectNumber(), 0x12345678u);
    }

    // Only 1 ticks the box and 0 clears it; a different value clears it too, but with a warning.
    // The signal follows the change of the tick, not the write, so writing 1 to a ticked box
    // counts 0.
    void notByteWrites_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("ticksIt");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<int>("modified");
        QTest::newRow("0 on a clear box") << false << 0 << false << false << 0;
        QTest::newRow("1 on a clear box") << false << 1 << true << false << 1;
        QTest::newRow("2 on a clear box") << false << 2 << false << true << 0;
        QTest::newRow("255 on a clear box") << false << 255 << false << true << 0;
        QTest::newRow("1 on a ticked box") << true << 1 << true << false << 0;
        QTest::newRow("0 on a ticked box") << true << 0 << false << false << 1;
        // Both effects meet here: the bad value warns and also takes the tick away, so one
        // OnModified comes with the warning.
        QTest::newRow("2 on a ticked box") << true << 2 << false << true << 1;
    }
    void notByteWrites() {
        QFETCH(bool, ticked);
        QFETCH(int, written);
        QFETCH(bool, ticksIt);
        QFETCH(bool, warns);
        QFETCH(int, modified);
        TRecordingMessageBox boxes;
        TMsgSubRecord row;
        // The starting tick is set before the spy exists, so the signal it may raise is left out
        // of the count.
        row.SetByte0Value(ticked ? 1 : 0);
        QSignalSpy spy(&row, &TMsgSubRecord::OnModified);
        row.SetByte0Value(static_cast<std::uint8_t>(written));
        QCOMPARE(row.NotCheckBox->isChecked(), ticksIt);
        QCOMPARE(row.GetByte0Value(), std::uint8_t(ticksIt ? 1 : 0));
        QCOMPARE(spy.count(), modified);
        QVERIFY(AllFrom(spy, row.NotCheckBox));
        QCOMPARE(boxes.Shown.size(), std::size_t(warns ? 1 : 0));
        // Shown[0] exists only when a warning is due. The size check above leaves the function
        // when it fails, so the index cannot run past the end.
        if (warns) {
            QCOMPARE(boxes.Shown[0].Text, std::string("Bad value for NOT byte in sub-record."));
            QCOMPARE(boxes.Shown[0].Caption, std::string("Bad Value"));
            QCOMPARE(int(boxes.Shown[0].Icon), int(TMsgIcon::Warning));
            QCOMPARE(int(boxes.Shown[0].Buttons), int(TMsgButtons::OK));
        }
    }

    void userChangesRaiseOnModifiedFromTheirControl() {
        TMsgSubRecord row;
        row.SetSectNumber(0x00000300);
        QSignalSpy spy(&row, &TMsgSubRecord::OnModified);

        QTest::mouseClick(row.NotCheckBox, Qt::LeftButton);
        QVERIFY(row.NotCheckBox->isChecked());
        QCOMPARE(spy.count(), 1);
        QVERIFY(AllFrom(spy, row.NotCheckBox));

        // Cleared so that the next count covers the key presses alone and not the click on the
        // box.
        spy.clear();
        QTest::keyClick(row.IndexEdit, Qt::Key_Home);
        QTest::keyClicks(row.IndexEdit, QStringLiteral("1234abcd"));
        // Home puts the cursor on the first digit and the keys overwrite from there, so eight
        // digits give eight reports, one for each key.
        QCOMPARE(spy.count(), 8);
        QVERIFY(AllFrom(spy, row.IndexEdit));
        QCOMPARE(row.GetSectIndex(), 0x1234ABCDu);
        // The typed index 0x1234ABCD gives its low byte CD to section 3, hence 0x03CD.
        QCOMPARE(row.GetSectNumber(), 0x000003CDu);

        // A key the edit drops changes nothing and reports nothing.
        spy.clear();
        QTest::keyClick(row.IndexEdit, 'g');
        QCOMPARE(spy.count(), 0);
    }

    // These setters stay silent whether or not the value changes, unlike SetByte0Value, which
    // reports a changed tick. The repeated index covers an unchanged write, and the last two calls
    // cover a section and a constant.
    void programWritesOfTheIndexAndSectionAreSilent() {
        TMsgSubRecord row;
        QSignalSpy spy(&row, &TMsgSubRecord::OnModified);
        row.SetSectIndex(0x00000105);
        row.SetSectIndex(0x00000105);
        row.SetSectNumber(0x00000900);
        row.SetSectNumber(0x12345678);
        QCOMPARE(spy.count(), 0);
    }

    // Qt does not support exceptions passing through its event delivery, so one thrown by a
    // handler during a click must be caught on the way and shown in a box. The tick made by the
    // click is not rolled back.
    void aThrowingHandlerOfAClickIsShown() {
        TRecordingMessageBox boxes;
        TMsgSubRecord row;
        connect(&row, &TMsgSubRecord::OnModified, &row,
                [](QObject*) { throw Exception("Code page refused"); });
        QTest::mouseClick(row.NotCheckBox, Qt::LeftButton);
        QVERIFY(row.NotCheckBox->isChecked());
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        // The shown text is the exception's message with a full stop added.
        QCOMPARE(boxes.Shown[0].Text, std::string("Code page refused."));
        QCOMPARE(boxes.Shown[0].Caption, std::string("Lantern 95"));
    }
};

LANTERN_GUI_TEST_MAIN(TMsgSubRecordTest)
#include "TMsgSubRecordTest.moc"
