// The kinds' own rules: the checks after reading with their order and texts,
// the list lines, and a coded list refusing a code while a record is shown.

#include "CQBNCharRecord.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "FakeQuestForm.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using RecordChecks = RecordFileTest;

namespace {

using TMaker = std::function<std::unique_ptr<CQBNBaseRecord>()>;

// Gives a function that makes a new record with a null form on each call, so the case table holds
// only makers and each record is created when its case runs.
template <class TRecord> TMaker Make() {
    return [] { return std::make_unique<TRecord>(nullptr); };
}

// A new record of the kind, bound to form, changed by set.
template <class TRecord, class TSet>
std::unique_ptr<CQBNBaseRecord> With(TSet set, IQuestForm* form = nullptr) {
    // The record keeps its own type until set has run, so the generic lambdas passed in can reach
    // members of one kind, such as RecordType or MobType. Callers get it back as a CQBNBaseRecord.
    auto record = std::make_unique<TRecord>(form);
    set(*record);
    // Ownership moves to the caller with the conversion to the base pointer.
    return record;
}

} // namespace

// Each case changes a valid sample at a byte offset and reads it back. Offset 11 of an Item is
// 2+1+2+2+4, the start of its null bytes, so {1, 0, 0, 0} there is reported as 1. Cases that break
// two rules at once fix which one is reported: {7, 0, 3} at offset 1 of a Location makes NullShort
// 7 and General 3, and General is named although NullShort comes first in the layout.
TEST_F(RecordChecks, ReadingAppliesEachRuleInOrderWithItsText) {
    struct TCase {
        const char* Name;
        TMaker Make;
        // The whole record as the file would hold it, low byte first: {0, 1, 0, 0} is 256. The
        // texts show four-byte null fields signed, so four FF bytes give -1, but two-byte ones
        // unsigned, so {0x00, 0x80} gives 32768.
        TBytes Bytes;
        const char* Message; // null: accepted
    } cases[] = {
        {"Item NullBytes 1", Make<CQBNItemRecord>(), Patched(Sample::Item(), 11, {1, 0, 0, 0}),
         "EQBNUnexpected : Null Bytes not null in ItemRecord: 1"},
        {"Item NullBytes all FF", Make<CQBNItemRecord>(),
         Patched(Sample::Item(), 11, {0xFF, 0xFF, 0xFF, 0xFF}),
         "EQBNUnexpected : Null Bytes not null in ItemRecord: -1"},
        {"NPC NullBytes 256", Make<CQBNCharRecord>(), Patched(Sample::NPC(), 12, {0, 1, 0, 0}),
         "EQBNUnexpected : Null Bytes not null in Char. Record: 256"},
        {"NPC any gender is read", Make<CQBNCharRecord>(), Patched(Sample::NPC(), 2, {0x05}),
         nullptr},
        {"Location General 3 before NullShort", Make<CQBNLocRecord>(),
         Patched(Sample::Location(), 1, {7, 0, 3}),
         "EQBNUnexpected : Unknown General field in Location Record: 3"},
        {"Location General 255", Make<CQBNLocRecord>(), Patched(Sample::Location(), 3, {0xFF}),
         "EQBNUnexpected : Unknown General field in Location Record: 255"},
        {"Location General 0", Make<CQBNLocRecord>(), Patched(Sample::Location(), 3, {0}), nullptr},
        {"Location NullShort before NullLong", Make<CQBNLocRecord>(),
         Patched(Patched(Sample::Location(), 1, {0x00, 0x80}), 16, {1, 0, 0, 0}),
         "EQBNUnexpected : Null Short not null in Location Record: 32768"},
        {"Location NullLong", Make<CQBNLocRecord>(),
         Patched(Sample::Location(), 16, {0xFE, 0xFF, 0xFF, 0xFF}),
         "EQBNUnexpected : Null Bytes not null in Location Record: -2"},
        {"Length NullLong1 all FF", Make<CQBNLenRecord>(),
         Patched(Sample::Length(), 13, {0xFF, 0xFF, 0xFF, 0xFF}),
         "EQBNUnexpected : Null long 1 in LenRecord not null: -1"},
        {"Length NullLong1 before NullLong2", Make<CQBNLenRecord>(),
         Patched(Sample::Length(), 13, {2, 0, 0, 0, 3, 0, 0, 0}),
         "EQBNUnexpected : Null long 1 in LenRecord not null: 2"},
        {"Length NullLong2", Make<CQBNLenRecord>(), Patched(Sample::Length(), 17, {0, 0, 0, 0x80}),
         "EQBNUnexpected : Null long 2 in LenRecord not null: -2147483648"},
        {"Mob NullShort before Unknown1", Make<CQBNMobRecord>(),
         Patched(Sample::Mob(), 1, {0xFF, 0xFF, 0x00, 0x05, 0x00}),
         "EQBNUnexpected : Null Short not null in Mob Record: 65535"},
        {"Mob Unknown1 0", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {0, 0}),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 0"},
        {"Mob Unknown1 1", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {1, 0}), nullptr},
        {"Mob Unknown1 2", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {2, 0}), nullptr},
        {"Mob Unknown1 3", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {3, 0}), nullptr},
        {"Mob Unknown1 4", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {4, 0}), nullptr},
        {"Mob Unknown1 5", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {5, 0}),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 5"},
        {"Mob Unknown1 6", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {6, 0}), nullptr},
        {"Mob Unknown1 7", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {7, 0}),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 7"},
        {"Mob Unknown1 0x0106", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 4, {6, 1}),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 262"},
        {"Mob Unknown1 before NullLong", Make<CQBNMobRecord>(),
         Patched(Patched(Sample::Mob(), 4, {9, 0}), 10, {1, 0, 0, 0}),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 9"},
        {"Mob NullLong", Make<CQBNMobRecord>(), Patched(Sample::Mob(), 10, {0, 0, 1, 0}),
         "EQBNUnexpected : Null Long not null in Mob Record: 65536"},
        {"Mob type outside the list is read", Make<CQBNMobRecord>(),
         Patched(Sample::Mob(), 3, {200}), nullptr},
        {"Flag of all FF", Make<CQBNFlagRecord>(), TBytes(8, 0xFF), nullptr},
        {"Code SubCount 0", Make<CQBNMsgRecord>(), Patched(Sample::Code(), 4, {0, 0}), nullptr},
        {"Code SubCount 65535", Make<CQBNMsgRecord>(), Patched(Sample::Code(), 4, {0xFF, 0xFF}),
         nullptr},
    };
    // Cases go on after a mismatch, since the checks are EXPECT ones, and the trace names the case
    // that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = c.Make();
        try {
            // Accepting or refusing is decided by whether this call throws. Only EQBNUnexpected is
            // caught below, so an error of another class ends the test as a failure instead of
            // passing for a refusal.
            ReadInto(*record, c.Bytes);
            // Reached only when the read did not throw, so a case that expects a message fails
            // here.
            EXPECT_EQ(c.Message, nullptr) << "accepted";
            // What is accepted is kept exactly.
            EXPECT_EQ(Bytes(*record), c.Bytes);
        } catch (const EQBNUnexpected& e) {
            EXPECT_EQ(e.Message(), c.Message ? c.Message : "(accepted)");
        }
    }
}

// Index is shown unsigned: 0x8000 gives 32768 and not a negative number. A Code record shows
// RecordType twice, first in hex with at least two digits and then as signed decimal, so 10 gives
// 0x0A / 10, 0x1234 gives 0x1234 / 4660 and 0xFFFFFFFF gives -1.
TEST(RecordListText, IsTheKindsTextAndTheUnsignedIndex) {
    struct TCase {
        // Owning the record makes the case movable but not copyable.
        std::unique_ptr<CQBNBaseRecord> Record;
        const char* Text;
    };
    // A plain array builds its elements in place. A std::vector filled from a braced list would
    // have to copy them, which the unique_ptr member forbids.
    TCase cases[] = {
        {With<CQBNCharRecord>([](auto& r) { r.Index = 65535; }), "NPC #65535"},
        {With<CQBNCharRecord>([](auto& r) { r.Index = 0; }), "NPC #0"},
        {With<CQBNLocRecord>([](auto& r) { r.Index = 255; }), "Location #255"},
        {With<CQBNFlagRecord>([](auto& r) { r.Index = 0x0100; }), "Flag #256"},
        {With<CQBNItemRecord>([](auto& r) { r.Index = 0x8000; }), "Item #32768"},
        {With<CQBNLenRecord>([](auto& r) { r.Index = 65535; }), "Length #65535"},
        {With<CQBNMobRecord>([](auto& r) { r.Index = 200; }), "Mob #200"},
        {With<CQBNMsgRecord>([](auto& r) { r.RecordType = 10; }), "Type 0x0A / 10"},
        {With<CQBNMsgRecord>([](auto& r) { r.RecordType = 0; }), "Type 0x00 / 0"},
        {With<CQBNMsgRecord>([](auto& r) { r.RecordType = 0x1234; }), "Type 0x1234 / 4660"},
        {With<CQBNMsgRecord>([](auto& r) { r.RecordType = 0xFFFFFFFF; }), "Type 0xFFFFFFFF / -1"},
        {With<CQBNMsgRecord>([](auto& r) { r.RecordType = 0x80000000; }),
         "Type 0x80000000 / -2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Record->ListText(), c.Text);
}

// Lint writes list lines and line numbers without a string: each length of
// number, and the ends of each, as the standard library writes them.
TEST(RecordListText, NumbersAreWrittenInPlaceAsInAString) {
    // The values sit on the edges where the number of digits changes, such as 9 and 10 or 99 and
    // 100, and end with the largest 32-bit value, which has ten digits.
    for (std::uint32_t value :
         {0u,       1u,        9u,         10u,        42u,         99u,        100u,
          999u,     1000u,     9999u,      10000u,     65535u,      99999u,     100000u,
          1234567u, 99999999u, 100000000u, 999999999u, 1000000000u, 4294967295u}) {
        // Ten digits are the most a 32-bit value needs, so at least six filler characters remain
        // behind the number.
        char text[16];
        // The filler makes an extra character visible: a digit too many or a closing zero byte
        // would replace the '#' that end must still point at.
        std::memset(text, '#', sizeof text);
        // The result points just past the last digit, and no terminator is written, so the length
        // has to come from end - text.
        char* end = WriteDecimal(text, value);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), std::to_string(value));
        EXPECT_EQ(*end, '#') << value; // nothing written past the end
        // The room must cover the prefix and ten digits; the longest line here is "Location
        // #4294967295" with 20 characters.
        char line[NumberedLineRoom];
        // The prefix comes from the class, so no record is made. The value is not limited to what
        // a Location index can hold, which is one byte.
        const char* lineEnd = WriteNumberedLine(line, CQBNLocRecord::ListPrefix, value);
        EXPECT_EQ(std::string(line, static_cast<std::size_t>(lineEnd - line)),
                  "Location #" + std::to_string(value));
    }
}

// A coded list that lacks the record's code raises its own error, and the
// record stops at that field: the controls before it show the record, the
// ones after it keep what they held.
TEST(RecordCodedLists, ARefusedCodeStopsPutToFormAtItsField) {
    // A case pairs a record with the set counts it must leave on the page. A count of 1 means the
    // control was reached and 0 means PutToForm stopped at or before it.
    struct TCase {
        const char* Name;
        // Takes the form as an argument because each case gets a new one, made only inside the
        // loop.
        std::function<std::unique_ptr<CQBNBaseRecord>(IQuestForm*)> Make;
        const char* Message; // null: shown in full
        // Sets of every control of the page in layout order.
        std::function<std::vector<int>(TFakeQuestForm&)> Sets;
        std::vector<int> Expected;
    };
    // The three counters list the controls in the order of the record's fields. The expected
    // vectors go by position alone, so a control listed out of order would make a correct stop
    // look wrong.
    auto npcSets = [](TFakeQuestForm& f) {
        return std::vector<int>{f.NPCIndex.Sets,     f.NPCGender.Sets, f.NPCFace.Sets,
                                f.NPCUnknown.Sets,   f.NPCGroup.Sets,  f.NPCHash.Sets,
                                f.NPCNullBytes.Sets, f.NPCMsgID1.Sets, f.NPCMsgID2.Sets};
    };
    // General is the third entry here, after two controls that take any number, so a refused
    // General leaves two counts of 1.
    auto locSets = [](TFakeQuestForm& f) {
        return std::vector<int>{f.LocIndex.Sets,     f.LocNullShort.Sets, f.LocGeneral.Sets,
                                f.LocSecondary.Sets, f.LocType.Sets,      f.LocUnknown.Sets,
                                f.LocGarbage.Sets,   f.LocHash.Sets,      f.LocNullLong.Sets,
                                f.LocMsgID1.Sets,    f.LocMsgID2.Sets};
    };
    // MobType is the third of six entries, with Unknown1, the hash and NullLong behind it.
    auto mobSets = [](TFakeQuestForm& f) {
        return std::vector<int>{f.MobIndex.Sets,    f.MobNullShort.Sets, f.MobMobType.Sets,
                                f.MobUnknown1.Sets, f.MobHash.Sets,      f.MobNullLong.Sets};
    };
    // The outer call fixes the code and the inner function makes the record later. The code is
    // captured by value because the outer call has long returned by the time the loop runs the
    // inner one.
    auto npc = [](std::uint8_t gender) {
        return [gender](IQuestForm* form) {
            return With<CQBNCharRecord>([gender](auto& r) { r.Gender = gender; }, form);
        };
    };
    auto loc = [](std::uint8_t general) {
        return [general](IQuestForm* form) {
            return With<CQBNLocRecord>([general](auto& r) { r.General = general; }, form);
        };
    };
    auto mob = [](std::uint8_t type) {
        return [type](IQuestForm* form) {
            return With<CQBNMobRecord>([type](auto& r) { r.MobType = type; }, form);
        };
    };
    // Only the index is shown. The gender list refuses its code before counting a set, so its own
    // entry is 0 as well.
    const std::vector<int> npcStopped = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> locStopped = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> mobStopped = {1, 1, 0, 0, 0, 0};
    // The Mob codes stand on both sides of each edge of the list: 40 is taken and 41 refused, 127
    // refused and 128 taken, 145 taken and 146 refused. Reading is wider than the list: a Mob type
    // of 200 or a gender of 5 is read from a file without complaint and fails only when shown.
    TCase cases[] = {
        {"NPC gender 5", npc(5), "NPC/Gender : Value out of range.", npcSets, npcStopped},
        {"NPC gender 0x8C", npc(0x8C), nullptr, npcSets, std::vector<int>(9, 1)},
        {"Location general 3", loc(3), "Loc/General : Value out of range.", locSets, locStopped},
        {"Location general 2", loc(2), nullptr, locSets, std::vector<int>(11, 1)},
        {"Mob type 41", mob(41), "Mob/Type : Value out of range.", mobSets, mobStopped},
        {"Mob type 127", mob(127), "Mob/Type : Value out of range.", mobSets, mobStopped},
        {"Mob type 146", mob(146), "Mob/Type : Value out of range.", mobSets, mobStopped},
        {"Mob type 40", mob(40), nullptr, mobSets, std::vector<int>(6, 1)},
        {"Mob type 128", mob(128), nullptr, mobSets, std::vector<int>(6, 1)},
        {"Mob type 145", mob(145), nullptr, mobSets, std::vector<int>(6, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new form for each case, so that the set counts start at 0 and carry nothing over from
        // the case before.
        TFakeQuestForm form;
        auto record = c.Make(&form);
        try {
            // Throws from inside the list control; the record does not catch the error, so it
            // reaches the caller with the page partly filled.
            record->PutToForm();
            EXPECT_EQ(c.Message, nullptr) << "shown in full";
        } catch (const Exception& e) {
            // The text has no class name in front, unlike the EQBNUnexpected texts of the reading
            // rules.
            EXPECT_EQ(e.Message(), c.Message ? c.Message : "(shown)");
        }
        // Stands outside the try block so that the counts are compared after a refusal as well as
        // after a full show.
        EXPECT_EQ(c.Sets(form), c.Expected);
    }
}

// Taking values runs in layout order too and is not undone on an error. The record ends up mixed:
// fields before the failing list hold the page's values and the rest hold what they had before.
TEST(RecordCodedLists, GetFromFormStopsAtAListWithNothingSelected) {
    TFakeQuestForm form;
    form.NPCIndex.Value = 0x0042;
    // Differs from the 0 a new record holds, so the check on Face below can tell whether the
    // control was read after the failure.
    form.NPCFace.Value = 0x07;
    CQBNCharRecord npc(&form);
    try {
        npc.GetFromForm();
        FAIL() << "took a gender from an empty list";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "NPC/Gender: No Item Selected.");
    }
    // Index comes before the gender and was already taken. Gender keeps the 0xFF of a new record,
    // and Face stays 0 although its control holds 7.
    EXPECT_EQ(npc.Index, 0x0042);
    EXPECT_EQ(npc.Gender, 0xFF);
    EXPECT_EQ(npc.Face, 0);
}

// No rule is tested on values taken from the page: they are written as
// entered, and only reading the file again refuses them.
TEST_F(RecordChecks, ValuesTheRulesRefuseAreTakenAndWrittenAsEntered) {
    // One form serves all three records, as each kind reads only its own controls.
    TFakeQuestForm form;
    form.ItemNullBytes.Value = 7;
    // Needs a code the list knows, because an unselected list would raise an error and GetFromForm
    // would never reach Unknown1. LocGeneral is set below for the same reason.
    form.MobMobType.Value = 130;
    form.MobUnknown1.Value = 0;
    form.LocGeneral.Value = 1;
    form.LocNullShort.Value = 9;

    struct TCase {
        const char* Name;
        std::unique_ptr<CQBNBaseRecord> Record;
        const char* Message;
    };
    // Each record holds one value that a rule refuses, so the message expected after reading back
    // has a single cause.
    TCase cases[] = {
        {"Item NullBytes 7", std::make_unique<CQBNItemRecord>(&form),
         "EQBNUnexpected : Null Bytes not null in ItemRecord: 7"},
        {"Mob Unknown1 0", std::make_unique<CQBNMobRecord>(&form),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 0"},
        {"Location NullShort 9", std::make_unique<CQBNLocRecord>(&form),
         "EQBNUnexpected : Null Short not null in Location Record: 9"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Record->GetFromForm();
        TBytes written = Bytes(*c.Record);
        // The refused value does not shorten or drop the record; it is written at full length.
        EXPECT_EQ(written.size(), static_cast<std::size_t>(c.Record->Size()));
        try {
            // Reads into the record that was just written. The rule applies here, to the same
            // bytes that writing let through.
            ReadInto(*c.Record, written);
            ADD_FAILURE() << "the written record read back without complaint";
        } catch (const EQBNUnexpected& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}
