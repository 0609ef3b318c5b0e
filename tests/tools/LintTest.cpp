// lantern-qbn lint: the findings of a quest built with good, dangling,
// ambiguous and duplicate references, unknown and mismatched code types and
// unnamed hashes; their order, the JSON form and the exit status.

#include "ComputeHash.h"
#include "ToolTest.h"
#include "model/QuestBytes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

using LintCommand = TToolTest;

namespace {

// Apart from Constant, each value is a section code in the second byte with the low byte left free
// for an index. The code is one less than the section the record goes into: NPC 0x300 gives 3, and
// NPC records are added to section 4.
constexpr std::uint32_t Item = 0x000, NPC = 0x300, Location = 0x400, Timer = 0x600, State = 0x900,
                        Constant = 0x12345678;

// The widths must add up to the fixed record size of the section, here 2+1+2+2+4+4+2+2 = 19 for
// section 1. TGeneratedQuest::Bytes works out the section offsets from that size, so a record of
// another length would shift what follows it.
TBytes ItemBytes(std::uint16_t index, std::uint32_t hash) {
    return Cat(
        {LE(index, 2), LE(2, 1), LE(3, 2), LE(4, 2), LE(hash, 4), LE(0, 4), LE(0, 2), LE(0, 2)});
}
TBytes NPCBytes(std::uint16_t index, std::uint32_t hash) {
    return Cat({LE(index, 2), LE(0, 1), LE(0, 1), LE(0, 2), LE(0, 2), LE(hash, 4), LE(0, 4),
                LE(0, 2), LE(0, 2)});
}
// The index is a single byte here, as it is for mobs. The 1 after the two zero bytes lies within
// the range 0 to 2 that RandomRecord keeps to for this byte.
TBytes LocationBytes(std::uint8_t index, std::uint32_t hash) {
    return Cat({LE(index, 1), LE(0, 2), LE(1, 1), LE(0, 2), LE(0, 2), LE(0, 2), LE(0, 2),
                LE(hash, 4), LE(0, 4), LE(0, 2), LE(0, 2)});
}
// The hash is the last field of this record, at offset 29 of 33, while the other builders that
// take one from Names put it earlier or behind fewer fields.
TBytes LengthBytes(std::uint16_t index, std::uint32_t hash) {
    return Cat({LE(index, 2), LE(0, 1), LE(0, 1), LE(0, 1), LE(60, 4), LE(120, 4), LE(0, 4),
                LE(0, 4), LE(0, 4), LE(0, 4), LE(hash, 4)});
}
// The two-byte 1 at offset 4 is one of the values RandomRecord keeps to for this section (1, 2, 3,
// 4 or 6), so zero is no neutral filler there.
TBytes MobBytes(std::uint8_t index, std::uint32_t hash) {
    return Cat({LE(index, 1), LE(0, 2), LE(0, 1), LE(1, 2), LE(hash, 4), LE(0, 4)});
}
TBytes FlagBytes(std::uint16_t index, std::uint32_t hash) {
    return Cat({LE(index, 2), LE(0, 1), LE(0, 1), LE(hash, 4)});
}
// A Code record whose first subs.size() sub-records are used, each as the
// editor writes it (kind and the index's low byte in the word).
TBytes CodeBytes(std::uint32_t type,
                 std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> subs,
                 std::uint16_t subCount = 0xFFFF) {
    // For {State, 1} the word becomes 0x901, the section 9 and the index 1. For {State,
    // 0xFFFFFFFF} only the low byte goes into the word, 0x9FF, while the index keeps all its bits.
    // A Constant keeps its word untouched and has section 0, with its value in the index.
    TBytes all;
    for (const auto& [word, index] : subs) {
        const bool constant = word == Constant;
        all = Cat(
            {all, Sample::SubRecord(0, constant ? word : word | (index & 0xFF),
                                    constant ? 0 : static_cast<std::uint16_t>(word >> 8), index)});
    }
    // The record has room for five sub-records of 15 bytes whatever the count says. Unused ones
    // are zero, and a list longer than five would be cut off here.
    all.resize(5 * 15, 0);
    // 0xFFFF stands for the length of the list. Another value is written as it is, which lets a
    // test store a count that disagrees with the sub-records present.
    if (subCount == 0xFFFF)
        subCount = static_cast<std::uint16_t>(subs.size());
    return Sample::Code(type, subCount, all, 0xFFFF, 0);
}

// The first column is the type in hexadecimal, the second the number of sub-records it uses, and
// the next five their presets. For 0C the count is 2 and the presets start with 9 and 6, the
// section codes of State and Timer, so a Location in second place is a mismatch.
const char* const Codes = "01\t3\t9\t0\t3\t2\t2\titem delivered to npc | Given to a person. |\n"
                          "06\t1\t9\t2\t2\t2\t2\tfinish quest | Ends the quest. |\n"
                          "0C\t2\t9\t6\t2\t2\t2\ttimer start | Starts a timer. |\n"
                          "33\t2\t9\t1\t2\t2\t2\tshow value | Shows a number. |\n";
// LintTest writes these names to its hash list. A quest meant to give no hash notes has to take
// its hashes from here or use 0.
const char* const Names[] = {"Parcel", "Courier", "Inn", "Deadline", "Started", "Delivered"};

// Records are appended per section, so the calls for one section fix the "(line N)" in its
// findings, while the order between sections has no effect. Sections are numbered from 1.
struct TQuestBuilder {
    TGeneratedQuest Quest;
    void Add(int section, TBytes bytes) {
        Quest.Records[static_cast<std::size_t>(section - 1)].push_back(std::move(bytes));
    }
};

// A quest whose references all resolve, whose types match their presets and
// whose hashes all have names.
TBytes CleanQuest() {
    // The index 0xFFFFFFFF and the constant 250 match no record and must still give no finding.
    // The other references name records added here.
    TQuestBuilder q;
    q.Add(1, ItemBytes(0, ComputeHash("Parcel")));
    q.Add(4, NPCBytes(0, ComputeHash("Courier")));
    q.Add(5, LocationBytes(0, ComputeHash("Inn")));
    q.Add(7, LengthBytes(0, ComputeHash("Deadline")));
    q.Add(10, FlagBytes(0, ComputeHash("Started")));
    q.Add(10, FlagBytes(1, ComputeHash("Delivered")));
    q.Add(9, CodeBytes(0x0C, {{State, 0xFFFFFFFF}, {Timer, 0}}));
    q.Add(9, CodeBytes(0x01, {{State, 1}, {Item, 0}, {NPC, 0}}));
    q.Add(9, CodeBytes(0x33, {{State, 0}, {Constant, 250}}));
    q.Add(9, CodeBytes(0x06, {{State, 1}}));
    return q.Quest.Bytes();
}

// Something wrong in every way lint looks for.
TBytes FaultyQuest() {
    // The flags are added before the codes, yet section 9 is stored and reported before section
    // 10. Moving or inserting a record within a section changes the positions quoted in
    // FaultyFindings.
    TQuestBuilder q;
    q.Add(1, ItemBytes(0, ComputeHash("Parcel")));
    q.Add(4, NPCBytes(0, ComputeHash("Courier")));
    q.Add(4, NPCBytes(1, 0x0BADF00D)); // no name
    q.Add(4, NPCBytes(1, 0));          // duplicate Index 1; hash 0 is no name to ask for
    q.Add(5, LocationBytes(0, ComputeHash("Inn")));
    q.Add(8, MobBytes(0x2A, 0));
    q.Add(8, MobBytes(0x2A, 0)); // a one-byte Index shown with two digits
    q.Add(10, FlagBytes(0, ComputeHash("Started")));
    q.Add(10, FlagBytes(1, ComputeHash("Delivered")));
    q.Add(9, CodeBytes(0x01, {{State, 0xFFFFFFFF}, {Item, 0}, {NPC, 0}})); // Codes 1: fine
    q.Add(9, CodeBytes(0x01, {{State, 1}, {Item, 5}, {NPC, 1}}));          // 2: dangling, two
    q.Add(9, CodeBytes(0x0C, {{State, 0}, {Location, 0}}));                // 3: not a Timer
    q.Add(9, CodeBytes(0x99, {{State, 7}}));                               // 4: unknown type
    q.Add(9, CodeBytes(0x06, {{State, 1}, {Item, 0}, {NPC, 0}}));          // 5: count above
    q.Add(9, CodeBytes(0x06, {{0x500, 0}}));                               // 6: section code 5
    q.Add(9, CodeBytes(0x06, {{State, 1}}, 0));                            // 7: SubCount 0
    return q.Quest.Bytes();
}

const char* const FaultyFindings[] = {
    "NPCs: NPC #1 (line 2): note: Hash 0BADF00D has no known name",
    "NPCs: NPC #1 (line 3): error: Index 0001 is already the Index of NPC #1 (line 2)",
    "Mobs: Mob #42 (line 2): error: Index 2A is already the Index of Mob #42 (line 1)",
    "Codes: Type 0x01 / 1 (line 2): error: Sub2 Item 00000005: no such record",
    "Codes: Type 0x01 / 1 (line 2): error: Sub3 NPC 00000001: 2 records with this index (NPC #1 "
    "(line 2), NPC #1 (line 3))",
    "Codes: Type 0x0C / 12 (line 3): error: Sub2 is Location, but its type (0x0C timer start) "
    "presets Timer",
    "Codes: Type 0x99 / 153 (line 4): error: RecordType 00000099 is not in CodeList.dat",
    "Codes: Type 0x99 / 153 (line 4): error: Sub1 State 00000007: no such record",
    "Codes: Type 0x06 / 6 (line 5): note: SubCount 0003, but its type (0x06 finish quest) uses 1",
    "Codes: Type 0x06 / 6 (line 6): error: Sub1: SectNumber 00000500 names no section the editor "
    "knows",
    "Codes: Type 0x06 / 6 (line 7): error: SubCount 0000 is not 1 to 5: the Codes page cannot "
    "show the record",
};

// Gives lint small data files of its own, so that the expected messages do not depend on the
// contents of the shipped lists.
class LintTest : public TToolTest {
  protected:
    void SetUp() override {
        TToolTest::SetUp();
        // The map puts the list in ascending order of hash, whatever the order of Names. Two names
        // with the same hash would leave only the later one.
        std::map<std::uint32_t, std::string> sorted;
        for (const char* name : Names)
            sorted[ComputeHash(name)] = name;
        std::string hashes;
        char line[128];
        for (const auto& [hash, name] : sorted) {
            std::snprintf(line, sizeof line, "0x%08X\t%s\n", hash, name.c_str());
            hashes += line;
        }
        HashesPath = PutText("data/HashList.hld", hashes);
        CodesPath = PutText("data/CodeList.dat", Codes);
    }
    // The data file options go in front of the test's own arguments, so a test of the defaults has
    // to call RunTool itself.
    TToolRun Lint(std::vector<std::string> args) const {
        args.insert(args.begin(), {"lint", "--hashes", HashesPath, "--codes", CodesPath});
        return RunTool(args);
    }
    std::string HashesPath, CodesPath;
};

// Joins the findings in the order given, each with the path in front and a newline behind, as the
// text output has them. An empty list gives an empty string.
std::string Lines(const std::string& path, std::initializer_list<const char*> findings) {
    std::string text;
    for (const char* finding : findings)
        text += path + ": " + finding + "\n";
    return text;
}

} // namespace

// A run without findings prints nothing at all, not even a summary, on either stream.
TEST_F(LintTest, ACleanQuestHasNoFindings) {
    const std::string path = Put("A0A00Y01.QBN", CleanQuest());
    const TToolRun run = Lint({path});
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
}

// Comparing the whole output catches an extra or misplaced finding as well as a missing one.
// Findings belong on standard output even when they are errors, so the error stream stays empty.
TEST_F(LintTest, EveryFindingOnItsOwnLineInSectionAndRecordOrder) {
    const std::string path = Put("A0A00Y02.QBN", FaultyQuest());
    const TToolRun run = Lint({path});
    std::string expected;
    for (const char* finding : FaultyFindings)
        expected += path + ": " + finding + "\n";
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 1);
}

TEST_F(LintTest, NotesAloneExitWithZero) {
    TQuestBuilder q;
    q.Add(1, ItemBytes(0, 0x00C0FFEE));
    q.Add(10, FlagBytes(0, ComputeHash("Started")));
    // Fewer sub-records than the type uses is no finding; more is a note.
    q.Add(9, CodeBytes(0x01, {{State, 0}, {Item, 0}}));
    q.Add(9, CodeBytes(0x06, {{State, 0}, {Item, 0}}));
    const std::string path = Put("A0A00Y03.QBN", q.Quest.Bytes());
    const TToolRun run = Lint({path});
    EXPECT_EQ(run.Out,
              Lines(path, {"Items: Item #0 (line 1): note: Hash 00C0FFEE has no known name",
                           "Codes: Type 0x06 / 6 (line 2): note: SubCount 0002, but its type (0x06 "
                           "finish quest) uses 1"}));
    EXPECT_EQ(run.Status, 0);
}

TEST_F(LintTest, TheJsonFormHoldsTheSameFindings) {
    const std::string faulty = Put("set/A0A00Y02.QBN", FaultyQuest());
    const std::string clean = Put("set/A0A00Y01.QBN", CleanQuest());
    TBytes refused = CleanQuest();
    // Byte 15 is the symbol table flag, which may be 0 or 1. With 2 the file is refused as a
    // whole, before there are records to lint.
    refused[15] = 2;
    // This name sorts before the other two files of the folder, which puts the refusal at entry 0
    // although the file is written last.
    const std::string bad = Put("set/A0A00Y00.QBN", refused);
    const TToolRun run = Lint({"--json", PathOf("set")});
    EXPECT_EQ(run.Status, 1);
    const nlohmann::json all = nlohmann::json::parse(run.Out);
    ASSERT_TRUE(all.is_array());
    // One entry for the refused file and one for each expected finding: 1 + 11 = 12. The clean
    // file adds none.
    ASSERT_EQ(all.size(), 1 + std::size(FaultyFindings));
    // A refusal concerns the whole file, so the three fields that would point at a record are
    // present but null.
    nlohmann::json refusal = nlohmann::json::parse(R"({"Section": null, "Record": null,
        "Name": null, "Severity": "error",
        "Message": "EQBNUnexpected : Bad Value for 11th section flag2"})");
    refusal["Path"] = bad;
    EXPECT_EQ(all[0], refusal);
    for (std::size_t i = 0; i < std::size(FaultyFindings); ++i) {
        const nlohmann::json& entry = all[i + 1];
        EXPECT_EQ(entry["Path"], faulty);
        // The text line, put together from the entry's fields.
        EXPECT_EQ(entry["Section"].get<std::string>() + ": " + entry["Name"].get<std::string>() +
                      " (line " + std::to_string(entry["Record"].get<int>()) +
                      "): " + entry["Severity"].get<std::string>() + ": " +
                      entry["Message"].get<std::string>(),
                  FaultyFindings[i]);
        // Path, Section, Record, Name, Severity and Message, and no field besides these.
        EXPECT_EQ(entry.size(), 6u);
    }
    // Nothing of the clean file, and an empty array when nothing is found.
    const TToolRun none = Lint({"--json", clean});
    EXPECT_EQ(nlohmann::json::parse(none.Out), nlohmann::json::array());
    EXPECT_EQ(none.Status, 0);
}

TEST_F(LintTest, FoldersAreSearchedAndFilesReportedInPathOrderWhateverTheThreads) {
    TGeneratedQuest symbols;
    symbols.Flag = 1;
    symbols.SymbolTable = {1, 2};
    for (int i = 0; i < 40; ++i) {
        char name[32];
        // 7 and 40 have no common factor, so the 40 numbers are all different and the files are
        // made out of path order: q/a/00, q/b/07, q/c/14, q/a/21 and so on. A listing in order of
        // creation would fail the check below.
        std::snprintf(name, sizeof name, "q/%c/%02d.qbn", 'a' + i % 3, (i * 7) % 40);
        // The mix of files with many findings and with none gives the workers uneven loads, so
        // that they can finish out of order.
        Put(name, i % 4 == 0 ? FaultyQuest() : i % 4 == 1 ? CleanQuest() : OneOfEach(i).Bytes());
    }
    Put("q/sym.QBN", symbols.Bytes());
    Put("q/notes.txt", {1});
    const TToolRun one = Lint({"-j", "1", PathOf("q")});
    EXPECT_EQ(one.Status, 1);
    // Every line is "PATH: ...", and the paths come in order.
    std::vector<std::string> paths;
    // Takes the text before the first ": " of each line that ends in a newline. This works because
    // the paths used here contain no ": " themselves.
    for (std::size_t start = 0, end; (end = one.Out.find('\n', start)) != std::string::npos;
         start = end + 1)
        paths.push_back(one.Out.substr(start, one.Out.find(": ", start) - start));
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), PathOf("q/a/00.qbn")),
              static_cast<long>(std::size(FaultyFindings)));
    // The symbol table warning goes to the error stream and is no finding. It also shows that the
    // folder search takes the upper-case extension.
    EXPECT_EQ(one.Err, PathOf("q/sym.QBN") +
                           ": Warning: This file contains a Symbol Table as 11th section.\n"
                           "Lantern does not edit it: it is kept unchanged when the quest "
                           "is saved.\n");
    // The run with one thread is the reference: with more threads the output must be the same byte
    // for byte. The two spellings of the option are both covered.
    for (const char* jobs : {"3", "16"}) {
        const TToolRun many = Lint({"--jobs", jobs, PathOf("q")});
        EXPECT_EQ(many.Out, one.Out) << jobs << " threads";
        EXPECT_EQ(many.Status, 1);
    }
}

TEST_F(LintTest, AFileTheEditorRefusesIsAnError) {
    const std::string missing = PathOf("NOWHERE.QBN");
    // A file that cannot be opened is reported like a finding, on standard output and with status
    // 1. The path appears twice, once as the prefix and once inside the message, and the ending is
    // the system's own error text.
    const TToolRun run = Lint({missing});
    EXPECT_EQ(run.Out, missing + ": error: EFileError : Cannot open \"" + missing +
                           "\": No such file or directory\n");
    EXPECT_EQ(run.Status, 1);
}

TEST_F(LintTest, UsesTheShippedDataFilesByDefault) {
    // The shipped files name the types and hashes of the sample quest; any
    // quest lints with them without a warning about missing data.
    const std::string path = Put("A0A00Y04.QBN", CleanQuest());
    // Calls RunTool directly because Lint would name the test's own data files.
    const TToolRun run = RunTool({"lint", path});
    EXPECT_EQ(run.Err, "");
    // Only errors are ruled out, so a note would not fail the test. The output is shown when the
    // check fails.
    EXPECT_EQ(run.Out.find("error"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Status, 0);
}
