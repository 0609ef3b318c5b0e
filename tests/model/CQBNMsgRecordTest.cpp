// Code records and the page: sub-records from SubCount down to 1, SectKind
// recomputed from SectNumber, Extra and unused sub-records carried, and the
// failure of a count outside 1..5 with what it leaves stored.

#include "CQBNMsgRecord.h"

#include "FakeQuestForm.h"
#include "QBNExceptions.h"
#include "QuestBytes.h"

#include <gtest/gtest.h>

namespace {

// Records the order in which the record reaches the sub-record editors.
class TLoggingQuestForm : public TFakeQuestForm {
  public:
    // Logs the number before handing on to the fake, so a request for an editor is seen whether
    // the record is showing its values or taking them.
    ISubRecordEditor& SubRecordEditor(int number) override {
        Reached.push_back(number);
        return TFakeQuestForm::SubRecordEditor(number);
    }
    std::vector<int> Reached;
};

// A record whose every byte is distinct from the page's values, Extra
// included.
struct TPrevious : CQBNMsgRecord {
    // The form may be null when the record serves as plain data, as in the tests that compare
    // against an untouched copy.
    explicit TPrevious(IQuestForm* form);
};

// Gives sub-record k + 1 values derived from its own number: the first gets SectNumber 0xA001,
// SectKind 0xB1, SectIndex 0xC001 and Extra 0xE0E0E0E1. SectKind deliberately disagrees with
// SectNumber, whose bits 8 to 23 are 0xA0, so a recomputed kind can be told from a carried one.
TPrevious::TPrevious(IQuestForm* form) : CQBNMsgRecord(form) {
    RecordType = 0x11;
    SubCount = 5;
    for (int k = 0; k < 5; ++k) {
        auto n = static_cast<std::uint32_t>(k + 1);
        SubRecords[k] = {1, 0xA000 + n, static_cast<std::uint16_t>(0xB0 + n), 0xC000 + n,
                         0xE0E0E0E0 + n};
    }
    MsgID = 0x2222;
    Unknown4 = 0x33333333;
}

} // namespace

class CodePage : public testing::Test {
  protected:
    TLoggingQuestForm Form;
};

TEST_F(CodePage, PutToFormSetsTheUsedEditorsFromTheLastDown) {
    TPrevious record(&Form);
    record.SubCount = 2;
    record.PutToForm();
    EXPECT_EQ(Form.Reached, (std::vector<int>{2, 1}));
    EXPECT_EQ(Form.CodeType.Value, 0x11u);
    EXPECT_EQ(Form.CodeSubCountEdit.Value, 2u);
    EXPECT_EQ(Form.CodeSubRecs[0].SectNumber, 0xA001u);
    EXPECT_EQ(Form.CodeSubRecs[0].SectIndex, 0xC001u);
    EXPECT_EQ(Form.CodeSubRecs[0].Not, 1);
    EXPECT_EQ(Form.CodeSubRecs[1].SectNumber, 0xA002u);
    // Sets counts the writes to an editor, so this catches even a write that leaves the same value
    // behind.
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(Form.CodeSubRecs[k].Sets, 0) << "editor " << k + 1 << " was touched";
    EXPECT_EQ(Form.CodeMsgID.Value, 0x2222u);
    EXPECT_EQ(Form.CodeUnknown4Edit.Value, 0x33333333u);

    // The log grows across calls, so the first run's {2, 1} has to go before the second is
    // checked.
    Form.Reached.clear();
    record.SubCount = 5;
    record.PutToForm();
    EXPECT_EQ(Form.Reached, (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(CodePage, GetFromFormTakesTheUsedSubRecordsAndKeepsTheRest) {
    TPrevious record(&Form);
    // A second record with the same starting values and no form shows what the unused sub-records
    // must still hold afterwards.
    const TPrevious before(nullptr);
    Form.CodeType.Value = 0x0A;
    Form.CodeSubCountEdit.Value = 2;
    Form.CodeSubRecs[0].Not = 0;
    Form.CodeSubRecs[0].SectNumber = ConstantSectNumber;
    Form.CodeSubRecs[0].SectIndex = 1000;
    Form.CodeSubRecs[1].Not = 1;
    // Bits 8 to 23 of 0x0305 are 3, the SectKind expected below in place of the 0xB2 stored
    // before.
    Form.CodeSubRecs[1].SectNumber = 0x0305;
    Form.CodeSubRecs[1].SectIndex = 0x0105;
    for (int k = 2; k < 5; ++k)
        Form.CodeSubRecs[k].SectNumber = 0x0900; // must not reach the record
    Form.CodeMsgID.Value = 0x0444;
    Form.CodeUnknown4Edit.Value = 0x55;

    record.GetFromForm();
    EXPECT_EQ(Form.Reached, (std::vector<int>{2, 1}));
    EXPECT_EQ(record.RecordType, 0x0Au);
    EXPECT_EQ(record.SubCount, 2);
    // Extra has no editor on the page, so 0xE0E0E0E1 must survive from the record's earlier state
    // while the other four fields are replaced.
    EXPECT_EQ(record.SubRecords[0], (CQBNSubRecord{0, ConstantSectNumber, 0, 1000, 0xE0E0E0E1}));
    EXPECT_EQ(record.SubRecords[1], (CQBNSubRecord{1, 0x0305, 3, 0x0105, 0xE0E0E0E2}));
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(record.SubRecords[k], before.SubRecords[k]) << "sub-record " << k + 1;
    EXPECT_EQ(record.MsgID, 0x0444);
    EXPECT_EQ(record.Unknown4, 0x55u);
}

// Checks the function directly and again through the page. 0x00ABCD12 gives 0xABCD, 0xFF000000
// gives 0 because the top byte is dropped, and 0x12345679, one above the constant, is treated as
// an ordinary number and gives 0x3456.
TEST(CodeSectKind, IsZeroForAConstantElseBits8To23) {
    struct TCase {
        std::uint32_t SectNumber;
        std::uint16_t SectKind;
    } cases[] = {
        {0x12345678, 0},      {0x00000305, 3}, {0x00000007, 0},      {0x000009FF, 9},
        {0x00ABCD12, 0xABCD}, {0xFF000000, 0}, {0x12345679, 0x3456}, {0xFFFFFFFF, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SectNumber);
        EXPECT_EQ(SectKindOf(c.SectNumber), c.SectKind);
        TFakeQuestForm form;
        form.CodeSubCountEdit.Value = 1;
        form.CodeSubRecs[0].SectNumber = c.SectNumber;
        CQBNMsgRecord record(&form);
        record.GetFromForm();
        EXPECT_EQ(record.SubRecords[0].SectKind, c.SectKind);
    }
}

TEST_F(CodePage, ACountOutsideOneToFiveStopsAfterTheTypeAndTheCount) {
    // 0 and 6 lie just outside the accepted range on either side, and 0xFFFF is the largest count
    // the field can hold.
    for (std::uint16_t count : {0, 6, 0xFFFF}) {
        SCOPED_TRACE(count);
        const std::string message =
            "EQBNUnexpected : Unknown Sub Record count : " + std::to_string(count);

        TLoggingQuestForm shown;
        TPrevious record(&shown);
        record.SubCount = count;
        try {
            record.PutToForm();
            // Reached when nothing was thrown; an exception of another type escapes the handler
            // and fails the test as well.
            ADD_FAILURE() << "shown";
        } catch (const EQBNUnexpected& e) {
            EXPECT_EQ(e.Message(), message);
        }
        // The type and the count are written before the count is checked, so the page shows the
        // bad count while the fields after it stay untouched.
        EXPECT_EQ(shown.CodeType.Value, 0x11u);
        EXPECT_EQ(shown.CodeSubCountEdit.Value, count);
        EXPECT_TRUE(shown.Reached.empty());
        EXPECT_EQ(shown.CodeMsgID.Sets, 0);
        EXPECT_EQ(shown.CodeUnknown4Edit.Sets, 0);

        // The same failure in the other direction. The page's MsgID and Unknown4 are 1, unlike the
        // record's own values, so storing them by mistake would be noticed.
        TLoggingQuestForm page;
        page.CodeType.Value = 0x77;
        page.CodeSubCountEdit.Value = count;
        page.CodeMsgID.Value = 1;
        page.CodeUnknown4Edit.Value = 1;
        TPrevious taken(&page);
        try {
            taken.GetFromForm();
            ADD_FAILURE() << "taken";
        } catch (const EQBNUnexpected& e) {
            EXPECT_EQ(e.Message(), message);
        }
        const TPrevious before(nullptr);
        EXPECT_EQ(taken.RecordType, 0x77u);
        EXPECT_EQ(taken.SubCount, count);
        EXPECT_TRUE(page.Reached.empty());
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(taken.SubRecords[k], before.SubRecords[k]);
        EXPECT_EQ(taken.MsgID, before.MsgID);
        EXPECT_EQ(taken.Unknown4, before.Unknown4);
    }
}

using CodeBytes = RecordFileTest;

// Values read from a file stay as read, even those the editor would never
// build: a shown and taken record is written back unchanged.
TEST_F(CodeBytes, ShowingAndTakingKeepsEveryByteOfTheUsedSubRecordsAndAllOthers) {
    // Two sub-records are in use, and their kinds agree with their numbers (0x0305 gives 3, the
    // constant gives 0), so recomputing them changes nothing. The third holds 0xABCD, where its
    // number would give 0xFFFF, and keeps it because unused sub-records are not recomputed. The
    // last is 15 raw bytes, the size of one sub-record.
    const TBytes bytes =
        Sample::Code(0x1234, 2,
                     Cat({Sample::SubRecord(1, 0x0305, 3, 0x0105, 0xDEADBEEF),
                          Sample::SubRecord(0, ConstantSectNumber, 0, 42, 0x01020304),
                          Sample::SubRecord(7, 0xFFFFFFFF, 0xABCD, 0x99, 0xCAFEF00D),
                          Sample::SubRecord(0xFF, 1, 2, 3, 4), TBytes(15, 0x5A)}),
                     0xBEEF, 0xFEEDFACE);
    TFakeQuestForm form;
    CQBNMsgRecord record(&form);
    ReadInto(record, bytes);
    // Showing has to come before taking: the fake's editors would otherwise hand back their own
    // starting values and overwrite the ones just read.
    record.PutToForm();
    record.GetFromForm();
    EXPECT_EQ(Bytes(record), bytes);
}

// A count only the file could hold is mended by committing a good one.
TEST_F(CodePage, ARecordReadWithABadCountTakesAGoodOneFromThePage) {
    TPrevious record(&Form);
    record.SubCount = 0;
    Form.CodeSubCountEdit.Value = 3;
    // With a count of 3 from the page, the third editor is in use, and 0x0610 gives kind 6. The
    // stored count of 0 plays no part, since the count is taken from the page before it is
    // checked.
    Form.CodeSubRecs[2].SectNumber = 0x0610;
    record.GetFromForm();
    EXPECT_EQ(record.SubCount, 3);
    EXPECT_EQ(record.SubRecords[2].SectKind, 6);
    EXPECT_EQ(Form.Reached, (std::vector<int>{3, 2, 1}));
}
