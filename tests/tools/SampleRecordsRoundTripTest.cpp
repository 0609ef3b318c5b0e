// Export then import over the record samples of the model's tests: every
// kind, several records a section, Code records with odd counts and arbitrary
// carried bytes, a symbol table, sections out of order with gaps between them.

#include "../model/QuestBytes.h"

#include "CQBNFile.h"
#include "MessageBox.h"
#include "ToolProcess.h"

namespace {

// Name is used twice: as the trace label when a sample fails and as the stem of the file it is
// written to.
struct TSampleQuest {
    const char* Name;
    TBytes Bytes;
};

std::vector<TSampleQuest> SampleQuests() {
    std::vector<TSampleQuest> quests;
    quests.push_back({"EveryKind", EveryKind().Canonical()});

    TQuestImage several;
    // Writes i over the two bytes at offset 0, so the three Items differ from one another and a
    // swap would show.
    for (std::uint16_t i = 0; i < 3; ++i)
        several.Add(1, Patched(Sample::Item(), 0, LE(i, 2)));
    several.Add(4, Sample::NPC()).Add(4, Patched(Sample::NPC(), 2, {0x8C}));
    several.Add(5, Sample::Location()).Add(5, Patched(Sample::Location(), 3, {0}));
    for (std::uint8_t u : {1, 2, 3, 4, 6})
        several.Add(8, Patched(Sample::Mob(), 4, {u, 0}));
    several.Add(9, Sample::Code()).Add(9, Patched(Sample::Code(), 0, {0xFF, 0xFF, 0xFF, 0xFF}));
    quests.push_back({"SeveralPerSection", several.Canonical()});

    TQuestImage codeCounts;
    // The two bytes at offset 4 are the count of sub-records, here 0, 9 and 65535, all outside the
    // one to five that a Code has room for.
    codeCounts.Add(9, Patched(Sample::Code(), 4, {0, 0}))
        .Add(9, Patched(Sample::Code(), 4, {9, 0}))
        .Add(9, Patched(Sample::Code(), 4, {0xFF, 0xFF}));
    quests.push_back({"CodeCountsOutsideOneToFive", codeCounts.Canonical()});

    TBytes subs;
    // 75 bytes fill five sub-records of 15. Since 37 is odd, no value repeats within them, so a
    // shifted or lost byte shows up.
    for (int i = 0; i < 75; ++i)
        subs.push_back(static_cast<std::uint8_t>(0xA5 ^ (i * 37)));
    TQuestImage carried;
    // The same bytes under a count of 1 and a count of 5: in the first record four sub-records are
    // not in use and must still be carried.
    carried.Add(9, Sample::Code(0x45, 1, subs, 0x0102, 0x03040506))
        .Add(9, Sample::Code(0x46, 5, subs, 0xFFFF, 0xFFFFFFFF));
    quests.push_back({"CodeBytesCarried", carried.Canonical()});

    TQuestImage symbolTable = EveryKind();
    symbolTable.Flag = 1;
    symbolTable.SymbolTable = {'S', 'Y', 'M', 0, 0xFF, 0x10, 0x20};
    quests.push_back({"SymbolTable", symbolTable.Canonical()});

    // The flag is set but the table has no bytes, which must stay distinct from having no table.
    TQuestImage emptySymbolTable;
    emptySymbolTable.Flag = 1;
    quests.push_back({"EmptySymbolTable", emptySymbolTable.Canonical()});

    TQuestImage scrambled = EveryKind();
    scrambled.Byte58 = 0xBEEF;
    quests.push_back(
        {"OutOfOrderWithGaps", scrambled.Laid({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 3, false)});
    return quests;
}

class SampleRoundTrip : public TempFolderTest {};

} // namespace

TEST_F(SampleRoundTrip, ExportThenImportWritesWhatTheEditorWrites) {
    for (const TSampleQuest& sample : SampleQuests()) {
        SCOPED_TRACE(sample.Name);
        const std::string original = Put(std::string(sample.Name) + ".qbn", sample.Bytes);
        const std::string editor = PathOf("editor.qbn");
        {
            TRecordingMessageBox quiet;
            // The expected bytes come from the editor's own read and write, because a sample with
            // gaps or sections out of order is not written back as it was.
            CQBNFile(original, nullptr).Write(editor);
        }
        const std::string json = PathOf("quest.json");
        const TToolRun exported = RunTool({"export", original, "-o", json});
        ASSERT_EQ(exported.Status, 0) << exported.Err;
        const TToolRun imported = RunTool({"import", json, "-o", PathOf("out.qbn")});
        ASSERT_EQ(imported.Status, 0) << imported.Err;
        EXPECT_EQ(Get(PathOf("out.qbn")), Get(editor));
    }
}
