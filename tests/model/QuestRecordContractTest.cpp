// What every record kind must do: its size and name, the defaults of a new
// record, reading and writing its layout, moving each field to and from its
// own control, and the exception class of a file cut inside a field.

#include "CQBNFile.h"
#include "CQBNMsgRecord.h"
#include "FakeQuestForm.h"
#include "QBNExceptions.h"
#include "QuestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>

namespace {

// A control's value and how often the record set it.
struct TControlState {
    // Wide enough for the largest field, so that controls for one-, two- and four-byte fields can
    // be compared as one type.
    std::uint32_t Value;
    int Sets;
    // Compares the value and the count together, so a control that shows the right value but was
    // set twice is a mismatch.
    bool operator==(const TControlState&) const = default;
};

// The overloads bring the different fake controls to one form, which lets a page be compared as a
// single vector.
TControlState State(const TFakeHexEdit& c) {
    return {c.Value, c.Sets};
}
TControlState State(const TFakeHashEdit& c) {
    return {c.Value, c.Sets};
}
TControlState State(const TFakeRecordTypeList& c) {
    return {c.Value, c.Sets};
}
// An unselected list reads as a value no 8-bit code has.
TControlState State(const TFakeCodedList& c) {
    return {c.Value ? *c.Value : 0x100u, c.Sets};
}

// Found by GoogleTest when a comparison fails. The stream is put back to decimal after the value,
// otherwise the count and later numbers would come out in hex.
void PrintTo(const TControlState& s, std::ostream* os) {
    *os << "{0x" << std::hex << s.Value << std::dec << ", sets " << s.Sets << "}";
}

using TStates = std::vector<TControlState>;

// One row per record kind. The tests below hold no knowledge of a kind themselves, so a change to
// a layout is made here, in the widths, defaults, sample and controls together.
struct TKindCase {
    const char* Label;
    std::uint32_t Section;
    std::int16_t Size;
    const char* Name;
    std::vector<int> Widths; // of the fields, in layout order
    TBytes Defaults;         // a new record, written
    TBytes Sample;
    const char* SampleListText;
    // The page's controls in layout order.
    std::function<TStates(TFakeQuestForm&)> Controls;
    // The sample as its controls hold it, each set once.
    TStates SampleShown;
};

// Prints only the label, where GoogleTest would otherwise dump the members of the whole row.
void PrintTo(const TKindCase& c, std::ostream* os) {
    *os << c.Label;
}

TBytes Zeros(std::size_t n) {
    return TBytes(n, 0);
}

// Gives each value a count of 1, the state of a control that was set a single time.
TStates Once(std::initializer_list<std::uint32_t> values) {
    TStates states;
    for (std::uint32_t v : values)
        states.push_back({v, 1});
    return states;
}

// Builds the table. The Code record's widths and expected states are put together first because
// five equal sub-records repeat in the middle of it.
std::vector<TKindCase> Kinds() {
    // The widths add up to the record's 87 bytes: 4+2 in front, five times 1+4+2+4+4 = 75, then
    // 2+4 at the end.
    std::vector<int> codeWidths = {4, 2};
    for (int k = 0; k < 5; ++k)
        codeWidths.insert(codeWidths.end(), {1, 4, 2, 4, 4});
    codeWidths.insert(codeWidths.end(), {2, 4});

    // Starts with the record type and the sub-record count; the fifteen editor values and the two
    // closing fields follow in the order the Controls function of the Code row reads them.
    TStates codeShown = Once({0x70, 5});
    // Not, SectNumber, SectIndex of editors 1 to 5; an editor counts the three sets.
    const std::uint32_t subs[5][3] = {{1, 0x0305, 0x0105},
                                      {0, 0x12345678, 0x2A},
                                      {1, 0x0007, 0x0007},
                                      {0, 0x0409, 0x0209},
                                      {1, 0x070B, 0x000B}};
    // The editor has one counter for its three values, so each of them is expected with 3 and not
    // with 1.
    for (const auto& sub : subs)
        for (std::uint32_t v : sub)
            codeShown.push_back({v, 3});
    codeShown.push_back({0x0123, 1});
    codeShown.push_back({0x89ABCDEF, 1});

    // A default that is not zero is placed by its offset. A new Location has General 1 at offset 3
    // and a new Mob has Unknown1 1 at offset 4, both values the reading rules accept. The 0xFFFF
    // of a Code record starts at 6+75 = 81.
    return {
        {"Item",
         1,
         19,
         "Items",
         {2, 1, 2, 2, 4, 4, 2, 2},
         Zeros(19),
         Sample::Item(),
         "Item #1",
         [](TFakeQuestForm& f) {
             return TStates{State(f.ItemIndex),       State(f.ItemType),  State(f.ItemCategory),
                            State(f.ItemSubCategory), State(f.ItemHash),  State(f.ItemNullBytes),
                            State(f.ItemMsgID1),      State(f.ItemMsgID2)};
         },
         Once({1, 2, 3, 4, 0x01020304, 0, 5, 6})},
        {"NPC",
         4,
         20,
         "NPCs",
         {2, 1, 1, 2, 2, 4, 4, 2, 2},
         Cat({{0, 0, 0xFF}, Zeros(17)}),
         Sample::NPC(),
         "NPC #258",
         [](TFakeQuestForm& f) {
             // A coded list such as the gender gives the selected code itself, not its row in the
             // list.
             return TStates{State(f.NPCIndex),     State(f.NPCGender), State(f.NPCFace),
                            State(f.NPCUnknown),   State(f.NPCGroup),  State(f.NPCHash),
                            State(f.NPCNullBytes), State(f.NPCMsgID1), State(f.NPCMsgID2)};
         },
         Once({0x0102, 0x01, 0x03, 0x0405, 0x0607, 0x08090A0B, 0, 0x0C0D, 0x0E0F})},
        {"Location",
         5,
         24,
         "Locations",
         {1, 2, 1, 2, 2, 2, 2, 4, 4, 2, 2},
         Cat({{0, 0, 0, 1}, Zeros(20)}),
         Sample::Location(),
         "Location #17",
         [](TFakeQuestForm& f) {
             return TStates{State(f.LocIndex),     State(f.LocNullShort), State(f.LocGeneral),
                            State(f.LocSecondary), State(f.LocType),      State(f.LocUnknown),
                            State(f.LocGarbage),   State(f.LocHash),      State(f.LocNullLong),
                            State(f.LocMsgID1),    State(f.LocMsgID2)};
         },
         Once({0x11, 0, 2, 0x1213, 0x1415, 0x1617, 0x1819, 0x1A1B1C1D, 0, 0x1E1F, 0x2021})},
        {"Length",
         7,
         33,
         "Quest Length",
         {2, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4},
         Zeros(33),
         Sample::Length(),
         "Length #12594",
         [](TFakeQuestForm& f) {
             return TStates{State(f.LenIndex),     State(f.LenUnknown1),  State(f.LenUnknown2),
                            State(f.LenType),      State(f.LenMinimum),   State(f.LenMaximum),
                            State(f.LenNullLong1), State(f.LenNullLong2), State(f.LenLink1),
                            State(f.LenLink2),     State(f.LenHash)};
         },
         Once({0x3132, 0x33, 0x34, 0x35, 0x36373839, 0x3A3B3C3D, 0, 0, 0x40414243, 0x44454647,
               0x48494A4B})},
        {"Mob",
         8,
         14,
         "Mobs",
         {1, 2, 1, 2, 4, 4},
         Cat({{0, 0, 0, 0, 1, 0}, Zeros(8)}),
         Sample::Mob(),
         "Mob #81",
         [](TFakeQuestForm& f) {
             return TStates{State(f.MobIndex),    State(f.MobNullShort), State(f.MobMobType),
                            State(f.MobUnknown1), State(f.MobHash),      State(f.MobNullLong)};
         },
         Once({0x51, 0, 130, 6, 0x52535455, 0})},
        {"Code", 9, 87, "Messages", codeWidths,
         Cat({{0, 0, 0, 0, 5, 0}, Zeros(75), {0xFF, 0xFF, 0, 0, 0, 0}}), Sample::Code(),
         "Type 0x70 / 112",
         [](TFakeQuestForm& f) {
             TStates states{State(f.CodeType), State(f.CodeSubCountEdit)};
             // Not is widened explicitly because the braced list needs one type for all three
             // values. Each editor therefore adds three states that share its count.
             for (const TFakeSubRecordEditor& e : f.CodeSubRecs)
                 for (std::uint32_t v : {std::uint32_t{e.Not}, e.SectNumber, e.SectIndex})
                     states.push_back({v, e.Sets});
             states.push_back(State(f.CodeMsgID));
             states.push_back(State(f.CodeUnknown4Edit));
             return states;
         },
         codeShown},
        {"Flag",
         10,
         8,
         "Flags",
         {2, 1, 1, 4},
         Zeros(8),
         Sample::Flag(),
         "Flag #24930",
         [](TFakeQuestForm& f) {
             return TStates{State(f.FlagIndex), State(f.FlagIsGlobal), State(f.FlagGlobalRef),
                            State(f.FlagHash)};
         },
         Once({0x6162, 0x63, 0x64, 0x65666768})},
    };
}

// Takes the parameter through WithParamInterface because RecordFileTest is already a test fixture;
// TestWithParam would bring in a second testing::Test base.
class RecordContract : public RecordFileTest, public testing::WithParamInterface<TKindCase> {
  protected:
    // A new record made the way the quest file makes them: by its section.
    std::unique_ptr<CQBNBaseRecord> NewRecord() {
        // NewRecord hands over a raw pointer that the caller must delete, so it goes straight into
        // a unique_ptr.
        return std::unique_ptr<CQBNBaseRecord>(Quest.Section(GetParam().Section)->NewRecord());
    }

    // Must stay above Quest: members are built in this order and Quest is given the address of
    // Form. GoogleTest builds the fixture anew for each test, so set counts start at 0.
    TFakeQuestForm Form;
    CQBNFile Quest{&Form};
};

} // namespace

TEST_P(RecordContract, ANewRecordHasTheKindsSizeNameAndDefaults) {
    const TKindCase& c = GetParam();
    auto record = NewRecord();
    EXPECT_EQ(record->Form, &Form);
    EXPECT_EQ(record->Size(), c.Size);
    EXPECT_STREQ(record->Name(), c.Name);
    // Checks the table against itself, since the cut test finds the field borders by adding up
    // these widths.
    EXPECT_EQ(std::accumulate(c.Widths.begin(), c.Widths.end(), 0), c.Size);
    EXPECT_EQ(Bytes(*record), c.Defaults);
}

TEST_P(RecordContract, ReadsExactlyItsSizeAndWritesTheSameBytes) {
    const TKindCase& c = GetParam();
    // Stops the test at once if the sample is wrong, as a read of too few or too many bytes would
    // only blur the cause.
    ASSERT_EQ(c.Sample.size(), static_cast<std::size_t>(c.Size));
    auto record = NewRecord();
    // The extra byte 0x99 lies behind the record. A read that went one byte too far would succeed
    // and show only in the file position.
    CBinFile file(bfRead, Put("in", Cat({c.Sample, {0x99}})));
    record->Read(file);
    EXPECT_EQ(file.Position(), c.Size);
    EXPECT_EQ(record->ListText(), c.SampleListText);
    EXPECT_EQ(Bytes(*record), c.Sample);
}

TEST_P(RecordContract, PutToFormSetsEachFieldsOwnControlOnce) {
    const TKindCase& c = GetParam();
    auto record = NewRecord();
    // Read from bytes first, so that the page shows the sample and not the defaults.
    ReadInto(*record, c.Sample);
    record->PutToForm();
    // Catches swapped controls by value: if an Item's type and category were exchanged, 3 and 2
    // would stand where 2 and 3 are expected.
    EXPECT_EQ(c.Controls(Form), c.SampleShown);
}

TEST_P(RecordContract, GetFromFormTakesEachFieldFromItsOwnControl) {
    const TKindCase& c = GetParam();
    auto shown = NewRecord();
    ReadInto(*shown, c.Sample);
    shown->PutToForm();
    // A second record that still holds its defaults. The sample's values can get into it only
    // through the form.
    auto taken = NewRecord();
    taken->GetFromForm();
    EXPECT_EQ(Bytes(*taken), c.Sample);
}

// A cut at offset p leaves the field that covers p short: EEndOfFile for a
// one-byte field, EFileError for a two- or four-byte one.
TEST_P(RecordContract, ACutInsideAFieldRaisesTheClassOfItsWidth) {
    const TKindCase& c = GetParam();
    std::size_t fieldStart = 0;
    for (int width : c.Widths) {
        // For an Item, whose widths start with 2 and 1, cuts at 0 and 1 fall in the index and a
        // cut at 2 in the type. Since into stays below width, the last cut is one byte short of
        // the full size and a complete record is never tried.
        for (int into = 0; into < width; ++into) {
            std::size_t cut = fieldStart + static_cast<std::size_t>(into);
            SCOPED_TRACE("cut at " + std::to_string(cut));
            // A new record for each cut, so that nothing from an earlier partial read is left in
            // it.
            auto record = NewRecord();
            TBytes shortRecord(c.Sample.begin(),
                               c.Sample.begin() + static_cast<std::ptrdiff_t>(cut));
            try {
                ReadInto(*record, shortRecord);
                ADD_FAILURE() << "read a record cut short";
            } catch (const EEndOfFile&) {
                // The class alone tells the caller whether a one-byte field was cut. An exception
                // of neither class leaves the loop and fails the test.
                EXPECT_EQ(width, 1);
            } catch (const EFileError&) {
                EXPECT_NE(width, 1);
            }
        }
        // Moves to the next field's first byte, which is the first cut of the next round.
        fieldStart += static_cast<std::size_t>(width);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordContract, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<TKindCase>& info) {
                             // The label becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores only.
                             return std::string(info.param.Label);
                         });
