// lantern-qbn import refuses a bad document with the JSON path of the bad
// value and the reason, and then writes nothing.

#include "ToolTest.h"

#include <nlohmann/json.hpp>

#include <functional>

using nlohmann::ordered_json;

namespace {

// Parsed anew on each call, so a case can spoil its document without touching another's. The
// ordered type keeps the fields in the order of the file.
ordered_json Fixture() {
    std::ifstream in(FixturePath("A0A00Y07.json"));
    return ordered_json::parse(in);
}

// One way to spoil the good document. Spoil changes it in place, Name becomes part of the test's
// name, and Message is what the tool prints between the input path and "; nothing written".
struct TImportError {
    const char* Name;
    std::function<void(ordered_json&)> Spoil;
    const char* Message; // after "IN: "
};

// The cases lean on what the fixture holds: a record in each section they index, at least two
// Codes with five sub-records each, and a symbol table with its flag set to 1. The range cases use
// the nearest value outside the field: 256 for 8 bits, 65536 for 16 bits, 4294967296 for 32 bits
// and -1 below zero. A new entry needs a unique Name.
const TImportError ImportErrors[] = {
    {"RootNotAnObject", [](ordered_json& d) { d = ordered_json::array(); }, "$: not an object"},
    {"MissingSection", [](ordered_json& d) { d.erase("Items"); }, "$.Items: missing field"},
    {"SectionNotAnArray", [](ordered_json& d) { d["Mobs"] = 3; }, "$.Mobs: not an array"},
    {"RecordNotAnObject", [](ordered_json& d) { d["Flags"][0] = "x"; },
     "$.Flags[0]: not an object"},
    {"MissingRecordField", [](ordered_json& d) { d["NPCs"][0].erase("Face"); },
     "$.NPCs[0].Face: missing field"},
    {"UnknownRecordField", [](ordered_json& d) { d["Flags"][0]["Colour"] = 1; },
     "$.Flags[0].Colour: unknown field"},
    {"UnknownTopLevelField", [](ordered_json& d) { d["Comment"] = "mine"; },
     "$.Comment: unknown field"},
    {"TextForANumber", [](ordered_json& d) { d["Items"][0]["Hash"] = "0x2AB"; },
     "$.Items[0].Hash: not a number: \"0x2AB\""},
    {"BooleanForANumber", [](ordered_json& d) { d["Locations"][0]["General"] = true; },
     "$.Locations[0].General: not a number: true"},
    {"NullForANumber", [](ordered_json& d) { d["Lengths"][0]["Link2"] = nullptr; },
     "$.Lengths[0].Link2: not a number: null"},
    {"FractionForANumber", [](ordered_json& d) { d["Lengths"][0]["Minimum"] = 1.5; },
     "$.Lengths[0].Minimum: not a whole number: 1.5"},
    {"NegativeNumber", [](ordered_json& d) { d["Mobs"][0]["Unknown1"] = -1; },
     "$.Mobs[0].Unknown1: out of range for its width: -1 is not within 0 to 65535 (16-bit)"},
    {"TooLargeForEightBits", [](ordered_json& d) { d["NPCs"][0]["Gender"] = 256; },
     "$.NPCs[0].Gender: out of range for its width: 256 is not within 0 to 255 (8-bit)"},
    {"TooLargeForThirtyTwoBits", [](ordered_json& d) { d["Codes"][0]["Unknown4"] = 4294967296u; },
     "$.Codes[0].Unknown4: out of range for its width: 4294967296 is not within 0 to 4294967295 "
     "(32-bit)"},
    {"FourSubRecords", [](ordered_json& d) { d["Codes"][1]["SubRecords"].erase(4); },
     "$.Codes[1].SubRecords: must hold exactly 5 sub-records, holds 4"},
    {"SubRecordWithoutExtra",
     [](ordered_json& d) { d["Codes"][1]["SubRecords"][4].erase("Extra"); },
     "$.Codes[1].SubRecords[4].Extra: missing field"},
    {"SubRecordSectKindTooLarge",
     [](ordered_json& d) { d["Codes"][0]["SubRecords"][2]["SectKind"] = 65536; },
     "$.Codes[0].SubRecords[2].SectKind: out of range for its width: 65536 is not within 0 to "
     "65535 (16-bit)"},
    {"OtherVersion", [](ordered_json& d) { d["Version"] = 2; },
     "$.Version: unsupported version 2 (this tool reads version 1)"},
    {"NameNotAText", [](ordered_json& d) { d["Name"] = 7; }, "$.Name: not a text: 7"},
    {"SymbolTableFlag2", [](ordered_json& d) { d["SymbolTableFlag"] = 2; },
     "$.SymbolTableFlag: must be 0 or 1 (the editor refuses 2)"},
    {"SymbolTableMissing", [](ordered_json& d) { d.erase("SymbolTable"); },
     "$.SymbolTable: missing field (SymbolTableFlag is 1)"},
    {"SymbolTableWithoutFlag", [](ordered_json& d) { d["SymbolTableFlag"] = 0; },
     "$.SymbolTable: present although SymbolTableFlag is 0"},
    {"SymbolTableNotHex", [](ordered_json& d) { d["SymbolTable"] = "DEADBEEG"; },
     "$.SymbolTable: not a text of hexadecimal byte pairs"},
    {"SymbolTableOddDigits", [](ordered_json& d) { d["SymbolTable"] = "ABC"; },
     "$.SymbolTable: not a text of hexadecimal byte pairs"},
    {"RecordTheEditorRefuses", [](ordered_json& d) { d["Mobs"][0]["Unknown1"] = 5; },
     "$.Mobs[0]: the editor would refuse the written file: EQBNUnexpected : Unknown value for "
     "Unknown 1 in Mob Record: 5"},
    {"SecondRecordTheEditorRefuses",
     [](ordered_json& d) {
         // The copy makes sure a second record exists while the first stays good, so the path in
         // the message must carry index 1 and not just the first index.
         d["Items"].push_back(d["Items"][0]);
         // The largest 32-bit value passes the width check and is refused only by the editor's own
         // rule, whose message shows the same bits as a signed number, -1.
         d["Items"][1]["NullBytes"] = 4294967295u;
     },
     "$.Items[1]: the editor would refuse the written file: EQBNUnexpected : Null Bytes not null "
     "in ItemRecord: -1"},
};

// TToolTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ImportRefuses : public TToolTest, public testing::WithParamInterface<TImportError> {};

} // namespace

// Each table entry becomes a test of its own: a fresh document is spoiled, written to the test
// folder and imported to two targets, and both runs must fail alike.
TEST_P(ImportRefuses, NamesThePathAndTheReasonAndWritesNothing) {
    const TImportError& c = GetParam();
    ordered_json document = Fixture();
    c.Spoil(document);
    const std::string in = PutText("in.json", document.dump(2));
    // A recognisable filling that is no quest, so a truncated or replaced target would differ from
    // it in the comparison below.
    const TBytes before(100, 0x5A);
    const std::string existing = Put("EXISTS.QBN", before);
    const std::string fresh = PathOf("FRESH.QBN");

    // An existing target must keep its bytes and a new one must not appear. The message names the
    // input and not the target, so the same text is expected for both.
    for (const std::string& out : {existing, fresh}) {
        const TToolRun run = RunTool({"import", in, "-o", out});
        EXPECT_EQ(run.Err, "lantern-qbn: " + in + ": " + c.Message + "; nothing written\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Status, 1);
    }
    EXPECT_EQ(Get(existing), before);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // The two entries are in.json and EXISTS.QBN.
    EXPECT_EQ(Entries(), 2u) << "no temporary file left behind";
}

// GoogleTest builds test names from this text, so each Name must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ImportRefuses, testing::ValuesIn(ImportErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

using ImportCommand = TToolTest;

// The bare word stands on the third line, where JSON allows only a quoted key after the comma.
TEST_F(ImportCommand, AnInputThatIsNotJSONIsRefusedWithWhereTheParserStopped) {
    const std::string in = PutText("in.json", "{\n  \"Version\": 1,\n  oops\n}\n");
    const TToolRun run = RunTool({"import", in, "-o", PathOf("OUT.QBN")});
    // A result of 0 from rfind with start 0 means the text begins with this prefix. The rest of
    // the parser's wording is left open, and the ending is checked separately.
    EXPECT_EQ(
        run.Err.rfind("lantern-qbn: " + in + ": not a JSON document: parse error at line 3", 0), 0u)
        << run.Err;
    EXPECT_TRUE(run.Err.ends_with("; nothing written\n")) << run.Err;
    EXPECT_EQ(run.Status, 1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("OUT.QBN")));
}

// The whole message is compared: a file that cannot be opened is reported without the "; nothing
// written" ending that refused documents get.
TEST_F(ImportCommand, AMissingInputFails) {
    const TToolRun run = RunTool({"import", PathOf("none.json"), "-o", PathOf("OUT.QBN")});
    EXPECT_EQ(run.Err, "lantern-qbn: " + PathOf("none.json") + ": cannot be opened\n");
    EXPECT_EQ(run.Status, 1);
}

// Only a plain file name may come from the document: nothing that names the
// folder itself, its parent or another folder, and then nothing is written,
// inside OUT or beside it.
TEST_F(ImportCommand, AQuestNameThatIsNoFileNameIsRefusedForAFolder) {
    // The output is a folder here, so the name of the quest file has to come from the document's
    // Name field.
    const std::string out = PathOf("out");
    // Both kinds of slash are refused on every platform. The last name is given its length of 7
    // because a plain literal would end at the null character and leave the acceptable name "A0A".
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "../ESCAPE", "sub/A0A00Y07", "sub\\A0A00Y07",
                                  PathOf("ABSOLUTE"), std::string("A0A\0Y07", 7)}) {
        SCOPED_TRACE("Name \"" + name + "\"");
        // Each name starts with an empty folder, so a file left by one failing case cannot make
        // the next one fail too.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        ordered_json document = Fixture();
        document["Name"] = name;
        // Serialising escapes the null character and the backslash, so the document stays valid
        // JSON and the refusal is about the name, not the syntax.
        const std::string in = PutText("in.json", document.dump());
        const TToolRun run = RunTool({"import", in, "-o", out});
        EXPECT_EQ(run.Err, "lantern-qbn: " + in + ": $.Name: cannot be used as a file name in " +
                               out + "; nothing written\n");
        EXPECT_EQ(run.Status, 1);
        // A name such as "../ESCAPE" would put its file beside the folder, where it would count as
        // a third entry; the next check covers the inside.
        EXPECT_EQ(Entries(), 2u) << "in.json and out/ only";
        EXPECT_TRUE(std::filesystem::is_empty(out));
    }
}
