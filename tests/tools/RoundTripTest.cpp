// lantern-qbn export and import: for every file that opens, export then import
// gives the bytes the editor writes when it reads and saves the file.

#include "ToolTest.h"

#include "CQBNFile.h"
#include "MessageBox.h"
#include "QuestFiles.h"

#include "Exception.h"

#include <nlohmann/json.hpp>

#include <optional>

using RoundTrip = TToolTest;

namespace {

// What the editor writes after reading the file at path (nothing when it
// refuses the file).
std::optional<TBytes> EditorRewrite(const std::string& path, const std::string& scratch) {
    TRecordingMessageBox quiet;
    // Reading and writing both stand inside the try, so a refusal at either step gives nullopt,
    // and the callers decide whether that is a failure or a file to skip.
    try {
        CQBNFile quest(path, nullptr);
        quest.Write(scratch);
    } catch (const Exception&) {
        return std::nullopt;
    }
    // Binary mode keeps the bytes from being changed by newline translation on Windows.
    std::ifstream in(scratch, std::ios::binary);
    return TBytes{std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(RoundTrip, TheFixtureExportsToItsGoldenDocumentAndImportsToItsOwnBytes) {
    const TToolRun exported = RunTool({"export", FixturePath("A0A00Y07.qbn")});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    // Compared as text and not as parsed JSON, so the order of fields, the indentation and the
    // line ends belong to what is tested.
    EXPECT_EQ(exported.Out, GetText(FixturePath("A0A00Y07.json")));

    const std::string out = PathOf("A0A00Y07.qbn");
    const TToolRun imported = RunTool({"import", FixturePath("A0A00Y07.json"), "-o", out});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(imported.Out, "");
    EXPECT_EQ(imported.Err, "") << "the written file is not opened in front of the user";
    EXPECT_EQ(Get(out), Get(FixturePath("A0A00Y07.qbn")));
}

// Arguments are UTF-8 on every system (Windows hands them over as UTF-16,
// not in its ANSI code page): a folder with blanks and letters beyond ASCII
// goes through export, import and check like any other.
TEST_F(RoundTrip, PathsWithBlanksAndLettersBeyondAsciiWork) {
    // The letters are spelled as UTF-8 bytes, so the test does not depend on the encoding the
    // compiler assumes for this source.
    const std::string folder = "Qu\xC3\xAAtes \xD0\xB4\xD0\xB0 \xE2\x98\x85";
    const std::string quest = Put(folder + "/A0A00Y07.qbn", Get(FixturePath("A0A00Y07.qbn")));
    const std::string document = PathOf(folder + "/A0A00Y07 copie \xC3\xA9.json");
    const std::string copy = PathOf(folder + "/B0B00Y08.qbn");
    const TToolRun exported = RunTool({"export", quest, "-o", document});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    const TToolRun imported = RunTool({"import", document, "-o", copy});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(Get(copy), Get(quest));
    // Given a folder, check reports the two quests in name order and passes over the JSON document
    // that lies beside them.
    const TToolRun checked = RunTool({"check", PathOf(folder)});
    EXPECT_EQ(checked.Out, quest + ": OK\n" + copy + ": OK\n");
    EXPECT_EQ(checked.Status, 0) << checked.Err;
}

TEST_F(RoundTrip, RandomValidQuestsComeBackAsTheEditorWritesThem) {
    std::mt19937 random(20240601);
    int canonical = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("quest " + std::to_string(i));
        // Odd rounds are scrambled. The full 65535 bytes come when i % 8 is 0 or 1, so the largest
        // size is tried both plain and scrambled, ten times in all; the other sizes grow from 254
        // at i = 2 to 3843 at i = 39.
        const bool scrambled = i % 2 == 1;
        const std::size_t size = i % 8 < 2 ? 65535 : 60 + static_cast<std::size_t>(i) * 97;
        const TGeneratedQuest quest = RandomQuest(random, size, scrambled, i % 8 < 2);
        const std::string original = Put("in.qbn", quest.Bytes());
        const std::string json = PathOf("quest.json");
        const std::string result = PathOf("out.qbn");

        ASSERT_EQ(RunTool({"export", original, "-o", json}).Status, 0);
        const TToolRun imported = RunTool({"import", json, "-o", result});
        ASSERT_EQ(imported.Status, 0) << imported.Err;

        // The yardstick is the editor's own rewrite and not the original, because a scrambled file
        // is laid out differently once it has been read and saved.
        const auto rewritten = EditorRewrite(original, PathOf("editor.qbn"));
        ASSERT_TRUE(rewritten) << "the generator made a file the editor refuses";
        EXPECT_EQ(Get(result), *rewritten);
        if (quest.Canonical()) {
            ++canonical;
            // For a file already in the editor's layout the stronger claim holds: export and
            // import give back the very bytes that went in.
            EXPECT_EQ(Get(result), quest.Bytes()) << "a file laid out as the editor writes it";
        }
    }
    // Without this count the canonical comparison could quietly stop running; at least 11 of the
    // 40 quests must have reached it.
    EXPECT_GT(canonical, 10);
}

TEST_F(RoundTrip, EveryQuestFileOfTheTestTreeThatOpensComesBackAsTheEditorWritesIt) {
    const auto files = FindQuestFiles({LANTERN_SOURCE_TESTS});
    int opened = 0;
    for (const TQuestPath& file : files) {
        SCOPED_TRACE(file.Path);
        const auto rewritten = EditorRewrite(file.Path, PathOf("editor.qbn"));
        // A file the editor refuses has no rewrite to compare with, so it does not count as
        // opened.
        if (!rewritten)
            continue;
        ++opened;
        const std::string json = PathOf("quest.json");
        ASSERT_EQ(RunTool({"export", file.Path, "-o", json}).Status, 0);
        const TToolRun imported = RunTool({"import", json, "-o", PathOf("out.qbn")});
        ASSERT_EQ(imported.Status, 0) << imported.Err;
        EXPECT_EQ(Get(PathOf("out.qbn")), *rewritten);
    }
    // Keeps the test from passing with nothing compared, should the search find no file or every
    // file be refused.
    EXPECT_GE(opened, 1);
}

TEST_F(RoundTrip, ExportWritesTheSameDocumentToAFileAsToStandardOutput) {
    const std::string quest = Put("A0A00Y03.QBN", OneOfEach().Bytes());
    const TToolRun toOutput = RunTool({"export", quest});
    const TToolRun toFile = RunTool({"export", quest, "-o", PathOf("a.json")});
    ASSERT_EQ(toOutput.Status, 0);
    ASSERT_EQ(toFile.Status, 0);
    // With -o the document goes to the file alone, so output that a script reads stays empty.
    EXPECT_EQ(toFile.Out, "");
    EXPECT_EQ(GetText(PathOf("a.json")), toOutput.Out);

    const auto document = nlohmann::json::parse(toOutput.Out);
    EXPECT_EQ(document["Name"], "A0A00Y03") << "the quest name is the file's name";
    EXPECT_EQ(document["Codes"][0]["SubRecords"].size(), 5u);
    EXPECT_FALSE(document.contains("SymbolTable")) << "no section 11 without the flag";
}

TEST_F(RoundTrip, ImportReadsStandardInputAndWritesIntoAFolderUnderTheQuestName) {
    const std::string document = GetText(FixturePath("A0A00Y07.json"));
    // The folder is made first, so that -o names an existing folder and the file name has to come
    // from the document's Name.
    std::filesystem::create_directories(PathOf("quests"));
    const TToolRun run = RunTool({"import", "-", "-o", PathOf("quests")}, document);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Get(PathOf("quests/A0A00Y07.qbn")), Get(FixturePath("A0A00Y07.qbn")));
}

TEST_F(RoundTrip, ImportReplacesAnExistingFileWhole) {
    // The old content is long and unlike a quest, so an import that wrote over the start without
    // cutting the file would leave 0xAA bytes behind a shorter quest.
    const std::string out = Put("A0A00Y07.qbn", TBytes(5000, 0xAA));
    const TToolRun run = RunTool({"import", FixturePath("A0A00Y07.json"), "-o", out});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Get(out), Get(FixturePath("A0A00Y07.qbn")));
    // The imported file must be the only entry in the test's folder.
    EXPECT_EQ(Entries(), 1u) << "no temporary file left behind";
}

TEST_F(RoundTrip, ExportOfARefusedFileFailsAndWritesNothing) {
    TBytes bytes = OneOfEach().Bytes();
    // The reader requires the first 15 bytes to be zero, so a single 1 here is enough for it to
    // refuse the file.
    bytes[0] = 1;
    const std::string quest = Put("BAD.QBN", bytes);
    const TToolRun run = RunTool({"export", quest, "-o", PathOf("bad.json")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "lantern-qbn: " + quest + ": EQBNUnexpected : Non-NULL byte in first 15 chars.\n");
    // The refusal comes before any output, so not even an empty document may appear.
    EXPECT_FALSE(std::filesystem::exists(PathOf("bad.json")));
}

// The quest name is the file name in upper case, as the editor's quest names
// are, whatever the case of the file name; importing into a folder then
// writes the file under that name.
TEST_F(RoundTrip, TheQuestNameIsTheFileNameInUpperCase) {
    const TBytes bytes = OneOfEach().Bytes();
    const std::string lower = Put("a0a00y07.qbn", bytes);
    const TToolRun exported = RunTool({"export", lower});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    EXPECT_EQ(nlohmann::ordered_json::parse(exported.Out)["Name"], "A0A00Y07");

    // A folder apart from the input, so the lower-case original cannot be taken for the result and
    // the count below sees imported files alone.
    std::filesystem::create_directory(Folder / "out");
    const TToolRun imported =
        RunTool({"import", "-", "-o", (Folder / "out").string()}, exported.Out);
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    // Equal to the original bytes, so a change in the case of the name leaves the content
    // untouched.
    EXPECT_EQ(Get((Folder / "out" / "A0A00Y07.qbn").string()), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder / "out"), {}), 1);
}
