// lantern-qbn diff: pairs of quests built with import from edited copies of
// the sample quest's document, compared line by line, as JSON, and by exit
// status.

#include "ToolTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

using DiffCommand = TToolTest;
using TJson = nlohmann::ordered_json;

namespace {

// Parses the file again at every call, so a test can edit its copy freely. ordered_json keeps the
// keys in the order of the file.
TJson SampleDocument() {
    std::ifstream in(LANTERN_SAMPLE_JSON);
    return TJson::parse(in);
}

// width counts bytes, two digits each: Hex(0x2AB, 4) is "000002AB". It is a minimum, so a larger
// value is not cut.
std::string Hex(std::uint32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", 2 * width, static_cast<unsigned>(value));
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline, and a newline at the end of the text adds no empty line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines about records and the symbol table; header lines (counts and
// offsets, which follow from the records) are checked on their own.
std::vector<std::string> RecordLines(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    // rfind with position 0 looks at the start of the line alone, so it tests for a prefix.
    std::erase_if(lines, [](const std::string& line) { return line.rfind("Header: ", 0) == 0; });
    return lines;
}

// The complement of RecordLines: together they account for the whole output, each keeping its
// order.
std::vector<std::string> HeaderLines(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    std::erase_if(lines, [](const std::string& line) { return line.rfind("Header: ", 0) != 0; });
    return lines;
}

TJson Code(std::uint32_t type, std::uint32_t msgId) {
    // Starts from the sample's first code record, so the fields not set here hold values that
    // import accepts.
    TJson code = SampleDocument()["Codes"][0];
    code["RecordType"] = type;
    code["MsgID"] = msgId;
    return code;
}

class DiffFixture : public DiffCommand {
  protected:
    // Writes the quests of documents a and b and diffs them with the
    // fixture's data files.
    TToolRun Diff(const TJson& a, const TJson& b, bool json = false) {
        // The names are fixed, so a second Diff in the same test builds its quests under the paths
        // of the first. Use the result of one run before relying on those files again.
        const std::string fileA = Build("a", a);
        const std::string fileB = Build("b", b);
        std::vector<std::string> args{"diff",
                                      fileA,
                                      fileB,
                                      "--hashes",
                                      FixturePath("HashList.hld"),
                                      "--codes",
                                      FixturePath("CodeList.dat")};
        if (json)
            args.push_back("--json");
        return RunTool(args);
    }
    // Turns a document into a quest file by running the tool's own import. The path is returned
    // even if that fails.
    std::string Build(const std::string& name, const TJson& document) {
        const std::string json = PutText(name + ".json", document.dump());
        const std::string quest = PathOf(name + ".qbn");
        const TToolRun run = RunTool({"import", json, "-o", quest});
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_EQ(run.Status, 0) << run.Err;
        return quest;
    }
};

} // namespace

TEST_F(DiffFixture, OneChangedFieldIsOneLineWithTheNamesOfBothHashes) {
    TJson a = SampleDocument();
    a["Items"][1]["Hash"] = 0x61; // "a" in the fixture's database
    // Copied after the first edit, so that the two documents differ in one field.
    TJson b = a;
    b["Items"][1]["Hash"] = 0x2AB; // "abc, aca"
    // The number after # is the record's Index field, while 2/2 in the output is its position in a
    // and b, counted from 1.
    const std::string item = "Item #" + std::to_string(a["Items"][1]["Index"].get<int>());

    const TToolRun run = Diff(a, b);
    // Status 1 means that differences were found; 2 is kept for trouble.
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Out,
              "Items 2/2: changed " + item + ": Hash 00000061 [a] -> 000002AB [abc, aca]\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(DiffFixture, TheJsonFormHasOneObjectPerDifference) {
    TJson a = SampleDocument();
    TJson b = a;
    // Two edits in one record must give two objects, not one for the whole record.
    b["Codes"][2]["SubRecords"][1]["SectIndex"] = 7;
    b["Codes"][2]["MsgID"] = 0x1234;
    // The old values are read from the sample, so the test holds whatever they are.
    const std::uint32_t oldIndex = a["Codes"][2]["SubRecords"][1]["SectIndex"];
    const std::uint32_t oldMsg = a["Codes"][2]["MsgID"];
    const std::uint32_t type = a["Codes"][2]["RecordType"];
    const std::string record = "Type 0x" + Hex(type, 1) + " / " + std::to_string(type);

    const TToolRun run = Diff(a, b, true);
    EXPECT_EQ(run.Status, 1) << run.Err;
    // Two changed Code records pair in place: the third of each.
    const TJson expected =
        TJson::parse(R"([
      {"Change": "changed", "Section": "Codes", "A": 3, "B": 3, "Record": ")" +
                     record + R"(", "Field": "SubRecords[1].SectIndex", "Old": ")" +
                     Hex(oldIndex, 4) + R"(", "New": "00000007",
       "OldName": null, "NewName": null},
      {"Change": "changed", "Section": "Codes", "A": 3, "B": 3, "Record": ")" +
                     record + R"(", "Field": "MsgID", "Old": ")" + Hex(oldMsg, 2) +
                     R"(", "New": "1234", "OldName": null, "NewName": null}
    ])");
    // Both sides are parsed, so line breaks and indentation do not count. Positions count from 1,
    // so Codes[2] is 3, but the index in SubRecords[1] counts from 0. The names are null because
    // neither field is a hash.
    EXPECT_EQ(TJson::parse(run.Out), expected) << run.Out;
}

TEST_F(DiffFixture, ARecordInsertedAtTheFrontShiftsNothingElse) {
    const TJson a = SampleDocument();
    TJson b = a;
    TJson npc = a["NPCs"][0];
    // The new record is a copy of the first one, so its Index is what tells it apart from the
    // record it pushes down.
    npc["Index"] = 200;
    b["NPCs"].insert(b["NPCs"].begin(), npc);

    const TToolRun run = Diff(a, b);
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The dash means no place in a. A comparison by position would have reported the later NPCs as
    // changed.
    EXPECT_EQ(RecordLines(run.Out), std::vector<std::string>{"NPCs -/1: inserted NPC #200"});
    // The header follows the records: NPCs' count, and the offsets after it.
    const std::vector<std::string> header = HeaderLines(run.Out);
    // The assertion stops the test before header[0] is read from an empty list.
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header[0], "Header: Counts[4] 0002 -> 0003");
    // The offsets themselves depend on the sample, so just the kind of line is checked.
    for (std::size_t k = 1; k < header.size(); ++k)
        EXPECT_EQ(header[k].rfind("Header: Offsets[", 0), 0u) << header[k];
}

TEST_F(DiffFixture, ACodeRecordInsertedInTheMiddleIsOneInsertion) {
    const TJson a = SampleDocument();
    TJson b = a;
    // begin() + 5 makes this the sixth record, printed as -/6.
    b["Codes"].insert(b["Codes"].begin() + 5, Code(0x1F, 0x4321));
    // A change further on still pairs with its own record.
    b["Codes"][10]["MsgID"] = 0x0BAD;
    // The insertion at 5 moves a's record 9 to 10 in b. The old values are therefore read at 9,
    // and the output counts from 1 and says 10/11.
    const std::uint32_t type = a["Codes"][9]["RecordType"];
    const std::uint32_t oldMsg = a["Codes"][9]["MsgID"];

    const TToolRun run = Diff(a, b);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(RecordLines(run.Out),
              (std::vector<std::string>{
                  "Codes -/6: inserted Type 0x1F / 31",
                  "Codes 10/11: changed Type 0x" + Hex(type, 1) + " / " + std::to_string(type) +
                      ": MsgID " + Hex(oldMsg, 2) + " -> 0BAD",
              }));
}

TEST_F(DiffFixture, DuplicateIndexesMatchInOrderOfAppearance) {
    TJson a = SampleDocument();
    TJson first = a["NPCs"][0];
    // Index is what NPC records are matched by, so giving both the same one makes the match
    // ambiguous.
    first["Index"] = 5;
    first["Face"] = 1;
    TJson second = first;
    second["Face"] = 2;
    a["NPCs"] = TJson::array({first, second});
    TJson b = a;
    // b keeps the record that equals a's second.
    b["NPCs"] = TJson::array({second});

    const TToolRun run = Diff(a, b);
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The first 5 in a still pairs with the first 5 in b, so Face changes from 1 to 2 and a's
    // second is left over as removed. Pairing by equal content would have given one removal.
    EXPECT_EQ(RecordLines(run.Out), (std::vector<std::string>{
                                        "NPCs 1/1: changed NPC #5: Face 01 -> 02",
                                        "NPCs 2/-: removed NPC #5",
                                    }));
}

TEST_F(DiffFixture, AnEmptiedSectionListsEveryRecordRemoved) {
    const TJson a = SampleDocument();
    TJson b = a;
    b["Flags"] = TJson::array();
    std::vector<std::string> expected;
    // Raised before use, so the positions start at 1.
    int rank = 0;
    for (const TJson& flag : a["Flags"])
        expected.push_back("Flags " + std::to_string(++rank) + "/-: removed Flag #" +
                           std::to_string(flag["Index"].get<int>()));

    const TToolRun run = Diff(a, b);
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The count and the offsets change as well, but RecordLines leaves those lines out.
    EXPECT_EQ(RecordLines(run.Out), expected);
}

TEST_F(DiffFixture, SymbolTablesAreComparedByFlagAndBytes) {
    const TJson a = SampleDocument();
    TJson b = a;
    b["SymbolTableFlag"] = 1;
    // The table is written in hexadecimal, two digits a byte, so this is three bytes.
    b["SymbolTable"] = "0A0B0C";
    TJson c = b;
    c["SymbolTable"] = "0A0B";

    const TToolRun added = Diff(a, b);
    EXPECT_EQ(added.Status, 1) << added.Err;
    EXPECT_EQ(RecordLines(added.Out),
              std::vector<std::string>{"SymbolTable: 0 byte(s) -> 3 byte(s) 0A0B0C"});
    // The flag, and the table's offset, which the header holds only with it.
    const std::vector<std::string> header = HeaderLines(added.Out);
    // Exactly two lines: the assertion also guards the two reads below.
    ASSERT_EQ(header.size(), 2u) << added.Out;
    EXPECT_EQ(header[0], "Header: SymbolTableFlag 00 -> 01");
    // The new offset depends on the size of the sample, so the check stops before it.
    EXPECT_EQ(header[1].rfind("Header: Offsets[11] 0000 -> ", 0), 0u) << header[1];
    const TToolRun changed = Diff(b, c);
    EXPECT_EQ(changed.Status, 1) << changed.Err;
    // b and c have the same flag, and the table starts at the same place, so no header line may
    // appear. Lines is used instead of RecordLines to make sure of that.
    EXPECT_EQ(Lines(changed.Out), (std::vector<std::string>{
                                      "SymbolTable: 3 byte(s) 0A0B0C -> 2 byte(s) 0A0B",
                                  }));
}

TEST_F(DiffFixture, TheSameQuestUnderAnotherNameIsNoDifference) {
    const std::string a = Build("A0C00Y01", SampleDocument());
    const std::string b = PathOf("OTHER.QBN");
    std::filesystem::copy_file(a, b);
    // The file name must not count as a difference in either form. In JSON the empty result is
    // still a valid document, an empty array, while the text form prints nothing.
    for (const bool json : {false, true}) {
        std::vector<std::string> args{"diff", a, b};
        if (json)
            args.push_back("--json");
        const TToolRun run = RunTool(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, json ? "[]\n" : "");
    }
}

TEST_F(DiffFixture, SectionsStoredOutOfOrderCompareAsTheEditorReadsThem) {
    // The seed is fixed, so each run of the test builds the same quest.
    std::mt19937 random(11);
    TGeneratedQuest scrambled = RandomQuest(random, 4000, true);
    // Clears whatever flag the random quest came with, so the comparison is about the sections.
    scrambled.Flag = 0;
    const std::string a = Put("SCRAMBLED.qbn", scrambled.Bytes());
    // The same records as the editor writes them.
    const std::string json = PathOf("same.json");
    // A failure here would leave nothing to compare, hence ASSERT.
    ASSERT_EQ(RunTool({"export", a, "-o", json}).Status, 0);
    const std::string b = PathOf("WRITTEN.qbn");
    ASSERT_EQ(RunTool({"import", json, "-o", b}).Status, 0);

    const TToolRun run = RunTool({"diff", a, b});
    // Going through export and import may move sections within the file but must keep their
    // records.
    EXPECT_EQ(RecordLines(run.Out), std::vector<std::string>{}) << run.Out;
    // Offsets may differ between the two layouts, and header lines count as differences. The
    // status must agree with what was printed.
    EXPECT_EQ(run.Status, HeaderLines(run.Out).empty() ? 0 : 1);
}

TEST_F(DiffCommand, TroubleIsExitStatusTwo) {
    const std::string quest = Put("A.qbn", OneOfEach().Bytes());
    // Ten bytes of 0xFF are too few for a quest's header.
    const std::string junk = Put("JUNK.qbn", TBytes(10, 0xFF));
    struct TCase {
        std::vector<std::string> Args;
        std::string InError;
    };
    // A missing argument, a missing file, an unreadable quest and a missing hash list. They must
    // not return 1, which a script would take for a real difference.
    const TCase cases[] = {
        {{"diff", quest}, "B is required"},
        {{"diff", quest, PathOf("missing.qbn")}, "missing.qbn"},
        {{"diff", junk, quest}, "JUNK.qbn"},
        {{"diff", quest, quest, "--hashes", PathOf("none.hld")}, "none.hld"},
    };
    for (const TCase& c : cases) {
        const TToolRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 2) << c.InError;
        EXPECT_NE(run.Err.find(c.InError), std::string::npos) << run.Err;
        // Nothing may be printed as a result when the comparison could not be made.
        EXPECT_EQ(run.Out, "");
    }
}
