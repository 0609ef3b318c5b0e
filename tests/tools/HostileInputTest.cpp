// lantern-qbn against input that is out to hurt it: targets that are no
// regular file, its own input as output, documents built to crash the parser
// or to lose a value, output that cannot be written, and files a check must
// not pass over. Device nodes and FIFOs are made in the test folder.

#include "HostileFiles.h"
#include "ToolTest.h"

#include "TestSystem.h"

#include <functional>

namespace fs = std::filesystem;

namespace {

class HostileInput : public TToolTest {
  protected:
    void TearDown() override {
        // Some tests lock a subfolder; unlock it so it can be removed.
        std::error_code ignored;
        fs::permissions(Folder / "locked", fs::perms::owner_all, fs::perm_options::add, ignored);
        TToolTest::TearDown();
    }

    // A small quest and its document, as the tool exports it.
    std::string Quest() const { return Put("Q.qbn", OneOfEach().Bytes()); }
    std::string Document() const {
        const TToolRun run = RunTool({"export", Quest()});
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run.Out;
    }

    // A character device like one of the system's, made here; only root may.
    bool MakeDevice(const std::string& name, unsigned minor) const {
        return MakeCharacterDevice(PathOf(name), 1, minor);
    }
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// text with the number after the first "key": replaced by value.
std::string WithValue(const std::string& text, const std::string& key, const std::string& value) {
    const std::string field = "\"" + key + "\": ";
    const std::size_t at = text.find(field);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const std::size_t start = at + field.size();
    const std::size_t end = text.find_first_not_of("0123456789", start);
    return text.substr(0, start) + value + text.substr(end);
}

} // namespace

// -o must not turn a device or a FIFO into a regular file: as root, -o
// /dev/null would destroy the system's /dev/null.
TEST_F(HostileInput, AnOutputThatIsNoRegularFileIsRefusedAndKeptAsItWas) {
    if (!HasDeviceNodes())
        GTEST_SKIP() << NoDevices;
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root may make the device node this test replaces; CI runs as root";
    const std::string quest = Quest();
    const std::string document = PutText("q.json", Document());
    ASSERT_TRUE(MakeFifo(PathOf("fifo")));
    ASSERT_TRUE(MakeDevice("null", 3));
    ASSERT_TRUE(MakeSymlink(PathOf("fifo"), PathOf("link")));
    struct Case {
        const char* Target;
        const char* Real;
        fs::file_type Type;
    } cases[] = {{"fifo", "fifo", fs::file_type::fifo},
                 {"null", "null", fs::file_type::character},
                 {"link", "fifo", fs::file_type::fifo}};
    const std::size_t entries = Entries();
    for (const Case& c : cases) {
        const std::string target = PathOf(c.Target);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"export", quest, "-o", target},
              std::vector<std::string>{"import", document, "-o", target}}) {
            const TToolRun run = RunTool(args);
            EXPECT_EQ(run.Status, 1) << args[0] << " " << c.Target;
            EXPECT_EQ(run.Err, "lantern-qbn: Cannot replace " + PathOf(c.Real) +
                                   ": it is not a regular file (a device, FIFO or socket); "
                                   "nothing written\n")
                << args[0] << " " << c.Target;
        }
        EXPECT_EQ(fs::status(PathOf(c.Real)).type(), c.Type) << c.Target;
    }
    EXPECT_EQ(Entries(), entries) << "a temporary file was left behind";
}

TEST_F(HostileInput, AnOutputThatIsTheInputFileIsRefused) {
    const std::string quest = Quest();
    const std::string document = PutText("q.json", Document());
    if (!MakeSymlink(quest, PathOf("link.qbn")))
        GTEST_SKIP() << NoSymlinks;
    fs::create_hard_link(quest, PathOf("hard.qbn"));
    const TBytes questBytes = Get(quest);
    const TBytes documentBytes = Get(document);
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"export", quest, "-o", quest}, quest + ": is the quest file being read"},
        {{"export", quest, "-o", PathOf("link.qbn")},
         PathOf("link.qbn") + ": is the quest file being read"},
        {{"export", PathOf("hard.qbn"), "-o", quest}, quest + ": is the quest file being read"},
        {{"import", document, "-o", document}, document + ": is the document being read"},
    };
    for (const Case& c : cases) {
        const TToolRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 1) << c.Message;
        EXPECT_EQ(run.Err, "lantern-qbn: " + c.Message + "; nothing written\n");
    }
    EXPECT_EQ(Get(quest), questBytes);
    EXPECT_EQ(Get(document), documentBytes);
    EXPECT_EQ(Entries(), 4u);
}

// Documents that no quest is: each refused with the JSON path, without a
// crash, and nothing written.
TEST_F(HostileInput, DocumentsBuiltToHurtTheParserAreRefusedWithTheirPath) {
    const std::string good = Document();
    const std::string hugeText(7000000, 'x');
    const std::string hugeKey(100000, 'k');
    struct Case {
        const char* Name;
        std::string Text;
        std::string Message;
    } cases[] = {
        {"nested 100000 deep",
         Replaced(good, "\"Version\": 1",
                  "\"Version\": " + std::string(100000, '[') + std::string(100000, ']')),
         "$.Version[0][0][0][0]: nested deeper than a quest document (at most 5 levels)"},
        {"six levels inside a sub-record", Replaced(good, "\"Not\": ", "\"Deep\": [], \"Not\": "),
         "$.Codes[0].SubRecords[0].Deep: nested deeper than a quest document (at most 5 levels)"},
        {"field given twice", Replaced(good, "\"Version\": 1,", "\"Version\": 1, \"Version\": 1,"),
         "$.Version: field given twice (each field of an object must appear once)"},
        {"sub-record field given twice", Replaced(good, "\"Not\": ", "\"Not\": 0, \"Not\": "),
         "$.Codes[0].SubRecords[0].Not: field given twice (each field of an object must appear "
         "once)"},
        {"number beyond any type", WithValue(good, "Hash", "1e400"),
         "$.Items[0].Hash: number too large for any field: 1e400"},
        {"huge value", WithValue(good, "Hash", "\"" + hugeText + "\""),
         "$.Items[0].Hash: not a number: \"" + std::string(59, 'x') + "... (7000002 bytes in all)"},
        // Values are echoed whole up to 80 bytes, longer ones cut to 60.
        {"value of 80 bytes", WithValue(good, "Hash", "\"" + std::string(78, 'v') + "\""),
         "$.Items[0].Hash: not a number: \"" + std::string(78, 'v') + "\""},
        {"value of 81 bytes", WithValue(good, "Hash", "\"" + std::string(79, 'v') + "\""),
         "$.Items[0].Hash: not a number: \"" + std::string(59, 'v') + "... (81 bytes in all)"},
        {"huge unknown name",
         Replaced(good, "\"Version\": 1,", "\"" + hugeKey + "\": 1, \"Version\": 1,"),
         "$." + std::string(60, 'k') + "... (100000 bytes in all): unknown field"},
    };
    const TBytes before(100, 0x5A);
    const std::string existing = Put("EXISTS.QBN", before);
    for (const Case& c : cases) {
        const std::string in = PutText("in.json", c.Text);
        const TToolRun run = RunTool({"import", in, "-o", existing});
        EXPECT_EQ(run.Status, 1) << c.Name;
        EXPECT_EQ(run.Err, "lantern-qbn: " + in + ": " + c.Message + "; nothing written\n")
            << c.Name;
    }
    EXPECT_EQ(Get(existing), before);
    EXPECT_EQ(Entries(), 3u) << "Q.qbn, in.json, EXISTS.QBN and nothing else";
}

// Output that was lost is a failure: every command exits 1 and says why. A
// full disk is a node like /dev/full, made here.
TEST_F(HostileInput, LostStandardOutputIsAFailure) {
    if (!HasDeviceNodes())
        GTEST_SKIP() << NoDevices;
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root may make the full-disk device node; CI runs as root";
    ASSERT_TRUE(MakeDevice("full", 7));
    const std::string quest = Quest();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", quest}, std::vector<std::string>{"dump", quest},
          std::vector<std::string>{"check", quest}, std::vector<std::string>{"hash", "abc"},
          std::vector<std::string>{"--help"}}) {
        TToolSetting setting;
        setting.OutputTo = PathOf("full");
        const TToolRun run = RunToolWith(setting, args);
        EXPECT_EQ(run.Status, 1) << args[0];
        EXPECT_EQ(run.Err, "lantern-qbn: cannot write standard output: No space left on device\n")
            << args[0];
    }
}

// A file-size limit fails the write instead of killing the tool: standard
// output, an export file and an import each fail with the reason, and what
// was at -o stays as it was with no temporary file beside it.
TEST_F(HostileInput, AFileSizeLimitIsAFailureThatLeavesNothingBehind) {
    std::mt19937 random(16);
    const std::string quest = Put("BIG.QBN", RandomQuest(random, 20000, false, true).Bytes());
    const std::string document = PutText("big.json", RunTool({"export", quest}).Out);
    const std::string previous = Put("PREVIOUS.QBN", TBytes(10, 0x5A));
    if (!TFileSizeLimit::Available())
        GTEST_SKIP() << NoFileSizeLimit;
    TToolSetting limited;
    limited.FileSizeLimit = 4096;
    const std::size_t entries = Entries();

    limited.OutputTo = PathOf("stdout.json");
    TToolRun run = RunToolWith(limited, {"export", quest});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "lantern-qbn: cannot write standard output: File too large\n");
    fs::remove(PathOf("stdout.json"));

    limited.OutputTo.clear();
    run = RunToolWith(limited, {"export", quest, "-o", PathOf("PREVIOUS.QBN")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "lantern-qbn: Cannot write " + previous + ": File too large; nothing written\n");
    run = RunToolWith(limited, {"import", document, "-o", previous});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "lantern-qbn: Cannot write " + previous + ": File too large; nothing written\n");
    EXPECT_EQ(Get(previous), TBytes(10, 0x5A));
    EXPECT_EQ(Entries(), entries) << "a temporary file was left behind";
}

// Renaming over a file needs only the folder's permission; import refuses a
// write-protected quest all the same (run as an unprivileged user, since root
// may write it).
TEST_F(HostileInput, ImportRefusesAWriteProtectedQuest) {
    const std::string document = PutText("q.json", Document());
    const std::string target = Put("A0A00Y07.QBN", TBytes(10, 0x5A));
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(Folder, fs::perms::all);
    TToolSetting setting;
    setting.Unprivileged = true;
    const TToolRun run = RunToolWith(setting, {"import", document, "-o", target});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "lantern-qbn: Cannot replace " + target + ": Permission denied; nothing written\n");
    EXPECT_EQ(Get(target), TBytes(10, 0x5A));
    EXPECT_EQ(Entries(), 3u);
}

// Nothing named like a quest is passed over while the run says all is well:
// a FIFO, a broken link and a folder that cannot be searched each fail by
// name (run as an unprivileged user, for whom the locked folder is locked).
TEST_F(HostileInput, CheckReportsWhatItCannotReadInsteadOfSkippingIt) {
    Put("a.qbn", OneOfEach().Bytes());
    Put("sub/b.qbn", OneOfEach().Bytes());
    Put("locked/c.qbn", OneOfEach().Bytes());
    fs::permissions(Folder / "locked", fs::perms::none);
    if (!MakeFifo(PathOf("pipe.qbn")))
        GTEST_SKIP() << NoFifos;
    ASSERT_TRUE(MakeSymlink(PathOf("nowhere"), PathOf("broken.qbn")));
    fs::create_directory(Folder / "folder.qbn"); // a folder is searched, not checked
    TToolSetting setting;
    setting.Unprivileged = true;
    const TToolRun run = RunToolWith(setting, {"check", Folder.string()});
    EXPECT_EQ(run.Out,
              PathOf("a.qbn") + ": OK\n" + //
                  PathOf("broken.qbn") + ": EFileError : Cannot open \"" + PathOf("broken.qbn") +
                  "\": No such file or directory\n" +                                //
                  PathOf("locked") + ": Cannot search folder: Permission denied\n" + //
                  PathOf("pipe.qbn") + ": EFileError : Cannot open \"" + PathOf("pipe.qbn") +
                  "\": it is a FIFO\n" + //
                  PathOf("sub/b.qbn") + ": OK\n");
    EXPECT_EQ(run.Status, 1);
}

// Reading a FIFO would wait for a writer forever, and a folder read as a file
// says "EEndOfFile": both are refused by name at once.
TEST_F(HostileInput, ReadingAFifoOrAFolderIsRefusedAtOnce) {
    if (!MakeFifo(PathOf("pipe.qbn")))
        GTEST_SKIP() << NoFifos;
    fs::create_directory(Folder / "folder.qbn");
    const std::string pipe = PathOf("pipe.qbn"), folder = PathOf("folder.qbn");
    const std::string notRegular = "EFileError : Cannot open \"" + pipe + "\": it is a FIFO";
    const std::string isFolder = "EFileError : Cannot open \"" + folder + "\": it is a folder";
    struct Case {
        std::vector<std::string> Args;
        std::string Out;
        std::string Err;
    } cases[] = {
        {{"check", pipe}, pipe + ": " + notRegular + "\n", ""},
        {{"dump", pipe}, "", "lantern-qbn: " + pipe + ": " + notRegular + "\n"},
        {{"export", pipe}, "", "lantern-qbn: " + pipe + ": " + notRegular + "\n"},
        {{"dump", folder}, "", "lantern-qbn: " + folder + ": " + isFolder + "\n"},
        {{"export", folder}, "", "lantern-qbn: " + folder + ": " + isFolder + "\n"},
    };
    for (const Case& c : cases) {
        const TToolRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 1) << c.Args[0] << " " << c.Args[1];
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Err, c.Err);
    }
}

// JSON text is UTF-8: a quest name from a file name in another encoding is
// refused in words, not with the library's exception text.
TEST_F(HostileInput, ExportRefusesAFileNameThatIsNoUtf8Text) {
    if (!NamesAreBytes())
        GTEST_SKIP() << NamesAreText;
    const std::string quest = Put("q\xE9.qbn", OneOfEach().Bytes());
    const TToolRun run = RunTool({"export", quest});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lantern-qbn: " + quest +
                           ": the quest name Q\xE9 taken from the file name " +
                           "is not UTF-8 text; nothing written\n");
}

namespace {

struct TDataOption {
    const char* Option;
    const char* Damaged;      // the reader's text for a damaged file
    std::uint64_t Limit;      // the reader's largest file
    std::string OverLongLine; // a file whose first line is too long
};

const TDataOption DataOptions[] = {
    {"--hashes", "Hash List File damaged.", 256 * 1024 * 1024,
     "0x00000000\t" + std::string(70'000, 'x') + "\n"},
    {"--codes", "Error while reading Code List Data file.", 16 * 1024 * 1024,
     "1F 2 0 3 2 2 2 Give " + std::string(70'000, 'w') + " | d |\n"},
};

} // namespace

// --hashes and --codes of dump, lint and diff take what the editor's readers take:
// anything that is no regular file is a usage error at once, with the reason;
// a file beyond the limits is damaged, named with its line. Nothing is
// written over it.
TEST_F(HostileInput, DataFilesThatAreNoRegularFileOrDamagedAreRefusedAtOnce) {
    const std::string quest = Quest();
    for (const TDataOption& option : DataOptions)
        for (const THostileCase& c : HostileCases())
            for (const char* command : {"dump", "lint", "diff"}) {
                const std::string path =
                    PathOf(std::string(option.Option + 2) + "-" + c.Name + "-" + command);
                ASSERT_TRUE(MakeHostile(c.Kind, path, option.OverLongLine, option.Limit + 1))
                    << c.Name;
                const TFileSnapshot before = TFileSnapshot::Of(path);
                std::vector<std::string> args = {command, quest, option.Option, path};
                if (std::string(command) == "diff")
                    args.insert(args.begin() + 1, quest);
                const TToolRun run = RunTool(args);
                const std::string label = std::string(command) + " " + option.Option + " " + c.Name;
                if (IsDamagedFile(c.Kind)) {
                    // diff, like diff(1), says trouble with 2.
                    EXPECT_EQ(run.Status, std::string(command) == "diff" ? 2 : 1) << label;
                    const std::string reason =
                        c.Kind == THostile::LongLine
                            ? " Line 1 is longer than 65536 bytes."
                            : " It is larger than " + std::to_string(option.Limit >> 20) + " MiB.";
                    EXPECT_NE(run.Err.find(path + ": " + option.Damaged + reason),
                              std::string::npos)
                        << label << ": " << run.Err;
                } else {
                    EXPECT_EQ(run.Status, 2) << label;
                    EXPECT_EQ(run.Err.rfind(std::string(option.Option) + ": " + path + ": " +
                                                HostileReason(c.Kind) + "\n",
                                            0),
                              0u)
                        << label << ": " << run.Err;
                }
                EXPECT_EQ(run.Out, "") << label;
                EXPECT_TRUE(TFileSnapshot::Of(path) == before) << label;
            }
}
