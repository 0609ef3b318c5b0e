// A Code record shown in and taken from the real controls of the Codes page:
// the type list, five sub-record rows and the hex edits. The page's preset of
// the rows on a type change is overwritten by the record's own values, and
// every sub-record that went through a row holds the word the row builds.

#include "CQBNMsgRecord.h"
#include "ControlTestSupport.h"
#include "FakeQuestForm.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TChildLabel.h"
#include "TCodeList.h"
#include "TCodeRecordTypeList.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

namespace {

// Each line gives a type number in hex, a count and five section kinds. Type 1F presets kind 4 in
// its first row, while the records shown with it hold 0x0305 there, so a preset that survived
// would show as a wrong label. Type 0A fills all five rows.
const char* const Types = "1F\t2\t4\t1\t2\t2\t2\tGive item | Gives an item |\n"
                          "0A\t5\t0\t4\t6\t7\t9\tAll kinds | Every kind |\n";

// The Codes page on widgets; every other page keeps the plain holders. Like
// the quest window, it presets the rows from the code list when the type
// changes.
class TCodePageForm : public TFakeQuestForm {
  public:
    // Page is declared before the controls and so is built before they take it as parent. It owns
    // them, which is why they are plain pointers without a delete. The handler keeps the code list
    // by pointer, so the list has to outlive the form.
    explicit TCodePageForm(TCodeList* codes)
        : Type(new TCodeRecordTypeList(&Page)),
          SubCount(new TLongHexEdit(&Page, 0, 0, ShortHexMask, QStringLiteral("0000"))),
          MsgID(new TLongHexEdit(&Page, 0, 0, ShortHexMask, QStringLiteral("0000"))),
          Unknown4(new TLongHexEdit(&Page, 0, 0, LongHexMask, QStringLiteral("00000000"))) {
        for (TMsgSubRecord*& row : Rows)
            row = new TMsgSubRecord(&Page);
        Type->SetCodeList(codes);
        // Setting the type raises this before the sub-records are written, and that order lets the
        // record's own values replace the preset. Page is the context object, so the connection
        // ends with it.
        QObject::connect(Type, &TCodeRecordTypeList::OnValueChange, &Page, [this, codes] {
            const std::uint32_t type = Type->GetRecordType();
            // A catch-all type that the code list does not hold has no kinds to look up, so the
            // rows stay as they are. A known type on that line still gets its preset.
            if (Type->OtherTypeSelected() && !Type->OtherTypeKnown(type))
                return;
            // Ranks count from one and rows from zero: type 1F has two ranks, which go to Rows[0]
            // and Rows[1], and the other three rows are not touched here. The count must not
            // exceed five, the size of Rows.
            for (int rank = 1; rank <= codes->GetSubRecordCount(type); ++rank)
                Rows[rank - 1]->SetSectNumber(codes->GetSubRecordType(type, rank));
        });
    }

    // The Code record's fields, by their place in its layout.
    IFieldEdit& FieldEdit(std::uint32_t section, std::size_t field) override {
        if (section != 9)
            return TFakeQuestForm::FieldEdit(section, field);
        // Place 2 in the layout belongs to the sub-records, which have no single edit and are
        // reached through SubRecordEditor. A caller must ask only for fields 0, 1, 3 and 4, as the
        // entry for 2 is null and is dereferenced unchecked.
        IFieldEdit* const edits[] = {Type, SubCount, nullptr, MsgID, Unknown4};
        return *edits[field];
    }
    // The number counts from one, so sub-record 1 is Rows[0]; at() throws std::out_of_range for 0
    // or for a number above 5.
    ISubRecordEditor& SubRecordEditor(int number) override { return *Rows.at(number - 1); }

    QWidget Page;
    TCodeRecordTypeList* Type;
    TLongHexEdit* SubCount;
    std::array<TMsgSubRecord*, 5> Rows{};
    TLongHexEdit* MsgID;
    TLongHexEdit* Unknown4;
};

// The parts of a sub-record that the test rows vary. The kind and Extra are left out because
// Record gives them marks of its own.
struct TSub {
    std::uint8_t Not;
    std::uint32_t SectNumber;
    std::uint32_t SectIndex;
};

// A record with five distinct sub-records, Extra included; the first
// subs.size() take the given values.
std::unique_ptr<CQBNMsgRecord> Record(IQuestForm* form, std::uint32_t type,
                                      const QList<TSub>& subs) {
    auto record = std::make_unique<CQBNMsgRecord>(form);
    record->RecordType = type;
    // The count covers only the given values, while all five slots are filled, so a test can see
    // whether slots beyond the count are left alone.
    record->SubCount = static_cast<std::uint16_t>(subs.size());
    for (int k = 0; k < 5; ++k) {
        auto n = static_cast<std::uint32_t>(k + 1);
        // Slot 0 gets 0x0301, kind 0xB1, index 0xC001 and Extra 0xE0E0E0E1, and slot 1 the same
        // ending in 2. A value taken into the wrong slot, or not taken at all, then differs from
        // the expected one.
        record->SubRecords[k] = {0, 0x0300 + n, static_cast<std::uint16_t>(0xB0 + n), 0xC000 + n,
                                 0xE0E0E0E0 + n};
        if (k < subs.size()) {
            // The kind and Extra keep their marks, so the checks can tell that taking rewrites the
            // kind and spares Extra.
            record->SubRecords[k].Not = subs[k].Not;
            record->SubRecords[k].SectNumber = subs[k].SectNumber;
            record->SubRecords[k].SectIndex = subs[k].SectIndex;
        }
    }
    record->MsgID = 0x1234;
    record->Unknown4 = 0x89ABCDEF;
    return record;
}

} // namespace

// The macro specialises a Qt template and so has to stand at global scope, outside the unnamed
// namespace that holds TSub.
Q_DECLARE_METATYPE(QList<TSub>)

class CodeRecordOnControlsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        Folder = std::make_unique<QTemporaryDir>();
        const QString path = Folder->filePath(QStringLiteral("CodeList.dat"));
        {
            // The inner block closes the file, which flushes the text to disk before TCodeList is
            // given the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Types);
        }
        Codes = std::make_unique<TCodeList>(QFile::encodeName(path).toStdString());
    }
    void cleanup() {
        Codes.reset();
        Folder.reset();
    }

    void shownAndTakenBack_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QList<TSub>>("subs");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<TSub>>("stored");
        QTest::newRow("NPC and constant")
            << 0x1Fu << QList<TSub>{{1, 0x0305, 0x0105}, {0, 0x12345678, 0x0A}}
            << QStringList{QStringLiteral("NPC"), QStringLiteral("Constant")}
            << QList<TSub>{{1, 0x0305, 0x0105}, {0, 0x12345678, 0x0A}};
        // The row builds the word from the kind and the index's low byte.
        QTest::newRow("stale low byte and high bits")
            << 0x1Fu << QList<TSub>{{0, 0x00AB0301, 0x0105}, {1, 0x12345678, 0xFFFFFFFF}}
            << QStringList{QStringLiteral("NPC"), QStringLiteral("Constant")}
            << QList<TSub>{{0, 0x0305, 0x0105}, {1, 0x12345678, 0xFFFFFFFF}};
        QTest::newRow("one of each kind")
            << 0x0Au
            << QList<TSub>{{0, 0x0010, 0x0010},
                           {1, 0x0402, 0x0002},
                           {0, 0x0600, 0x0100},
                           {1, 0x0707, 0x0007},
                           {0, 0x0901, 0x0101}}
            << QStringList{QStringLiteral("Item"), QStringLiteral("Location"),
                           QStringLiteral("Timer"), QStringLiteral("Mob"), QStringLiteral("State")}
            << QList<TSub>{{0, 0x0010, 0x0010},
                           {1, 0x0402, 0x0002},
                           {0, 0x0600, 0x0100},
                           {1, 0x0707, 0x0007},
                           {0, 0x0901, 0x0101}};
    }
    // Goes both ways over one form: a record is put to the controls and checked there, then a
    // second record with other contents takes the values back. What the second one holds
    // afterwards can have come only from the controls.
    void shownAndTakenBack() {
        QFETCH(uint, type);
        QFETCH(QList<TSub>, subs);
        QFETCH(QStringList, labels);
        QFETCH(QList<TSub>, stored);
        TCodePageForm form(Codes.get());
        std::unique_ptr<CQBNMsgRecord> shown = Record(&form, type, subs);
        shown->PutToForm();
        QCOMPARE(form.Type->GetRecordType(), type);
        QCOMPARE(form.SubCount->GetShortValue(), std::uint16_t(subs.size()));
        for (int k = 0; k < 5; ++k) {
            TMsgSubRecord& row = *form.Rows[k];
            if (k < subs.size()) {
                QCOMPARE(row.TypeLabel->text(), labels[k]);
                QCOMPARE(row.GetByte0Value(), subs[k].Not);
                QCOMPARE(row.GetSectIndex(), subs[k].SectIndex);
            } else {
                // The record does hold marks in these slots, such as index 0xC003 in the third, so
                // an unspecified row with index 0 shows that putting stops at SubCount.
                QCOMPARE(row.TypeLabel->text(), QStringLiteral("Unspecified"));
                QCOMPARE(row.GetSectIndex(), 0u);
            }
        }
        QCOMPARE(form.MsgID->GetShortValue(), std::uint16_t(0x1234));
        QCOMPARE(form.Unknown4->GetLongValue(), 0x89ABCDEFu);

        std::unique_ptr<CQBNMsgRecord> taken = Record(&form, 0x77, {});
        // An untouched twin of the record above, to compare with after taking. It needs no form
        // because it is never put or taken.
        const std::unique_ptr<CQBNMsgRecord> before = Record(nullptr, 0x77, {});
        taken->GetFromForm();
        QCOMPARE(taken->RecordType, type);
        QCOMPARE(taken->SubCount, std::uint16_t(subs.size()));
        for (int k = 0; k < 5; ++k) {
            const CQBNSubRecord& sub = taken->SubRecords[k];
            if (k < stored.size()) {
                QCOMPARE(sub.Not, stored[k].Not);
                QCOMPARE(sub.SectNumber, stored[k].SectNumber);
                // The kind was 0xB1 and up before taking, so a match here means that it was
                // derived again from the stored word.
                QCOMPARE(sub.SectKind, SectKindOf(stored[k].SectNumber));
                QCOMPARE(sub.SectIndex, stored[k].SectIndex);
                QCOMPARE(sub.Extra, before->SubRecords[k].Extra);
            } else {
                QVERIFY(sub == before->SubRecords[k]);
            }
        }
        QCOMPARE(taken->MsgID, std::uint16_t(0x1234));
        QCOMPARE(taken->Unknown4, 0x89ABCDEFu);
    }

    void theUsersEditsAreTaken() {
        TCodePageForm form(Codes.get());
        // The record is destroyed at the end of this statement, so the form has to hold the shown
        // values by itself.
        Record(&form, 0x1F, {{0, 0x0305, 0x0105}, {0, 0x12345678, 0x0A}})->PutToForm();
        QSignalSpy modified(form.Rows[0], &TMsgSubRecord::OnModified);
        QTest::mouseClick(form.Rows[0]->NotCheckBox, Qt::LeftButton);
        // The index shows 0105. End only moves the caret, Backspace removes the 5 and 9 takes its
        // place, giving 0109. With the click on the check box that makes three modifications from
        // four actions.
        QTest::keyClick(form.Rows[0]->IndexEdit, Qt::Key_End);
        QTest::keyClick(form.Rows[0]->IndexEdit, Qt::Key_Backspace);
        QTest::keyClick(form.Rows[0]->IndexEdit, Qt::Key_9);
        QCOMPARE(modified.count(), 3);
        std::unique_ptr<CQBNMsgRecord> taken = Record(&form, 0, {});
        taken->GetFromForm();
        QCOMPARE(taken->SubRecords[0].Not, std::uint8_t(1));
        QCOMPARE(taken->SubRecords[0].SectIndex, 0x0109u);
        // The word follows the index: kind 3 and the new low byte 09 give 0x0309, though 0x0305
        // was shown.
        QCOMPARE(taken->SubRecords[0].SectNumber, 0x0309u);
        QCOMPARE(taken->SubRecords[0].SectKind, std::uint16_t(3));
    }

    void aNotByteOtherThanZeroOrOneIsWarnedAndStoredAsZero() {
        TRecordingMessageBox boxes;
        TCodePageForm form(Codes.get());
        // The box recorder already exists here, so it catches the message raised while showing.
        // Only the first Not byte, 2, is out of range, hence a single message.
        Record(&form, 0x1F, {{2, 0x0305, 0x0105}, {1, 0x12345678, 0x0A}})->PutToForm();
        QCOMPARE(boxes.Shown.size(), std::size_t(1));
        QCOMPARE(boxes.Shown[0].Caption, std::string("Bad Value"));
        std::unique_ptr<CQBNMsgRecord> taken = Record(&form, 0, {});
        taken->GetFromForm();
        QCOMPARE(taken->SubRecords[0].Not, std::uint8_t(0));
        QCOMPARE(taken->SubRecords[1].Not, std::uint8_t(1));
    }

    void failuresStopWhereTheyOccur_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("sectNumber");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("countShown");
        QTest::newRow("section code the row refuses")
            << 0x1Fu << 0xA001u
            << QStringLiteral("TMsgSubRecord::SetSectNumberUnknown Sub record Type.") << true;
    }
    void failuresStopWhereTheyOccur() {
        QFETCH(uint, type);
        QFETCH(uint, sectNumber);
        QFETCH(QString, error);
        QFETCH(bool, countShown);
        TCodePageForm form(Codes.get());
        std::unique_ptr<CQBNMsgRecord> shown = Record(&form, type, {{0, sectNumber, 0x0105}});
        QCOMPARE(ErrorOf([&] { shown->PutToForm(); }), error);
        // The count is put before the sub-records and MsgID after them. A refused sub-record
        // therefore leaves the count at 1 and MsgID at 0 instead of the record's 0x1234.
        QCOMPARE(form.SubCount->GetShortValue(), std::uint16_t(countShown ? 1 : 0));
        QCOMPARE(form.MsgID->GetShortValue(), std::uint16_t(0));
    }

    // A type the code list does not name is shown on the catch-all line and
    // stored unchanged, with the record's own sub-records.
    void aTypeNotInTheListIsShownAndStoredUnchanged() {
        TCodePageForm form(Codes.get());
        Record(&form, 0x20, {{1, 0x0305, 0x0105}, {0, 0x12345678, 0x0A}})->PutToForm();
        QCOMPARE(form.Type->Text(), QStringLiteral("0x20 (not in CodeList.dat)"));
        QCOMPARE(form.SubCount->GetShortValue(), std::uint16_t(2));
        std::unique_ptr<CQBNMsgRecord> taken = Record(&form, 0, {});
        taken->GetFromForm();
        QCOMPARE(taken->RecordType, 0x20u);
        QCOMPARE(taken->SubCount, std::uint16_t(2));
        QCOMPARE(taken->SubRecords[0].SectNumber, 0x0305u);
        QCOMPARE(taken->SubRecords[1].SectNumber, 0x12345678u);
        QCOMPARE(taken->SubRecords[1].SectIndex, 0x0Au);
    }

    // The type is taken first, and with nothing selected it raises an error. The record keeps its
    // type and sub-records, so a failed take does not leave it half changed.
    void nothingSelectedStopsTakingAtOnce() {
        TCodePageForm form(Codes.get());
        std::unique_ptr<CQBNMsgRecord> taken = Record(&form, 0x1F, {{1, 0x0305, 0x0105}});
        QCOMPARE(ErrorOf([&] { taken->GetFromForm(); }),
                 QStringLiteral("Code/Record Type : No Item Selected."));
        QCOMPARE(taken->RecordType, 0x1Fu);
        QCOMPARE(taken->SubRecords[0].SectNumber, 0x0305u);
    }

  private:
    // Declared before Codes and so destroyed after it, the same order that cleanup follows.
    std::unique_ptr<QTemporaryDir> Folder;
    std::unique_ptr<TCodeList> Codes;
};

LANTERN_GUI_TEST_MAIN(CodeRecordOnControlsTest)
#include "CodeRecordOnControlsTest.moc"
