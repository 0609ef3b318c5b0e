/*
 * Runs THashList against small database, update and word files in a test folder and compares its
 * entries, look-ups, messages and saved bytes with expected values. Most tests load a text through
 * the HashList fixture, change the list by adding, merging or reading words, then read it back
 * with EntriesOf or load the saved file into a second list. Entries are kept in ascending unsigned
 * hash order, equal hashes in order of arrival, and an exact pair once. AddString and Merge save
 * by themselves, while AddItem, LoadWordFile and Clear change memory only. A refused load, add or
 * merge leaves the earlier entries in place, but a failed save keeps the new entries in memory.
 */
#include "THashList.h"

#include "ComputeHash.h"
#include "HostileFiles.h"
#include "ReadableFile.h"
#include "RefDataTest.h"
#include "TestSystem.h"

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using TEntries = std::vector<std::pair<std::uint32_t, std::string>>;

// The texts are copied into strings of their own, so the result stays valid after the list changes
// or, for a temporary list, is destroyed.
TEntries EntriesOf(const THashList& list) {
    TEntries entries;
    list.ForEach([&](const CHashListItem& item) {
        entries.emplace_back(item.Hash, std::string(item.Text));
    });
    return entries;
}

// A line as the database writes it.
std::string Line(const std::string& text) {
    // The prefix takes 11 characters and a terminating zero, which fits in 16. The digits are
    // padded to eight and in upper case, the form SaveFile produces, so these lines can be
    // compared with saved files directly.
    char hash[16];
    std::snprintf(hash, sizeof hash, "0x%08X\t", ComputeHash(text));
    return hash + text + "\n";
}

// "abc" and "aca" collide: with each byte worth twice the one after it, 97*4 + 98*2 + 99 and 97*4
// + 99*2 + 97 both give 683, or 0x2AB. The third hash has its top bit set, so it comes last in
// unsigned order but would come first in signed order.
const std::string AbcAcaE9 = "0x000002AB\tabc\n0x000002AB\taca\n0xFFFFFFE9\t\xE9\n";
const TEntries AbcAcaE9Entries = {{0x2AB, "abc"}, {0x2AB, "aca"}, {0xFFFFFFE9, "\xE9"}};

class HashList : public RefDataTest {
  protected:
    // The list remembers the path, so later saves go back to this same file, which tests read
    // through DataFile().
    std::unique_ptr<THashList> Load(const std::string& text) {
        return std::make_unique<THashList>(Put("HashList.hld", text));
    }
};

// ---- reading HashList.hld

struct TLoadCase {
    const char* Name;
    std::string File;
    // The pairs in list order, after bad lines are skipped and repeats dropped.
    TEntries Expected;
};

void PrintTo(const TLoadCase& row, std::ostream* out) {
    *out << row.Name;
}

class HashListLoad : public HashList, public testing::WithParamInterface<TLoadCase> {};

TEST_P(HashListLoad, ReadsWhatTheLinePatternAccepts) {
    auto list = Load(GetParam().File);
    EXPECT_EQ(EntriesOf(*list), GetParam().Expected);
    // Skipped lines are passed over silently; neither a box nor an exception reports them.
    EXPECT_TRUE(Boxes.Shown.empty());
}

// 99 bytes is the longest string an entry may have. These two lie on either side of that limit.
const std::string Long99(99, 'q');
const std::string Long100(100, 'q');

// A line needs "0x", one to eight hexadecimal digits and then a string, which ends at the first
// white space. A line that lacks one of these is skipped, and so is one whose string exceeds 99
// bytes; Merge raises for the latter instead. A hash that does not match its string is not skipped
// but ends the load, as the error table below shows.
INSTANTIATE_TEST_SUITE_P(
    Table, HashListLoad,
    testing::Values(
        TLoadCase{"AbcAcaE9", AbcAcaE9, AbcAcaE9Entries},
        TLoadCase{"LowerCaseDigits",
                  "0x000002ab\tabc\n0xffffffe9\t\xE9\n",
                  {{0x2AB, "abc"}, {0xFFFFFFE9, "\xE9"}}},
        TLoadCase{"FewerThanEightDigits", "0x61\ta\n0x2AB\tabc\n", {{0x61, "a"}, {0x2AB, "abc"}}},
        TLoadCase{"RunOfBlanksAndTabs", "0x61 \t  \ta\n", {{0x61, "a"}}},
        TLoadCase{"BlankLinesBetween", "\n0x61\ta\n\n  \n0x62\tb\n\n", {{0x61, "a"}, {0x62, "b"}}},
        TLoadCase{"CrLfLineEnds", "0x61\ta\r\n0x62\tb\r\n", {{0x61, "a"}, {0x62, "b"}}},
        TLoadCase{"LastLineWithoutNewline", "0x61\ta\n0x62\tb", {{0x61, "a"}, {0x62, "b"}}},
        TLoadCase{"WordsAfterTheStringIgnored", "0x61\ta and more\n", {{0x61, "a"}}},
        TLoadCase{"DuplicateLineLoadsOnce", "0x61\ta\n0x61\ta\n", {{0x61, "a"}}},
        TLoadCase{"LinesWithoutBothPartsSkipped",
                  "garbage\n0x\tq\n0x61\n0xZZ\tc\n0X62\tb\n 0x62\tb\n",
                  {{0x62, "b"}}},
        // Eight digits and a tab: as long as the shortest whole line, but no
        // string. The zero hash would even match the empty string's.
        TLoadCase{"EightDigitsAndATabWithoutAString",
                  "0x00000000\t\n0x00000061\t\n0x00000061\ta\n0x00000062\t",
                  {{0x61, "a"}}},
        TLoadCase{"String99BytesKept",
                  Line("a") + Line(Long99),
                  {{0x61, "a"}, {ComputeHash(Long99), Long99}}},
        TLoadCase{"String100BytesRejectedAsABadLine",
                  Line("a") + Line(Long100) + Line("b"),
                  {{0x61, "a"}, {0x62, "b"}}},
        TLoadCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<TLoadCase>& info) { return std::string(info.param.Name); });

struct TLoadErrorCase {
    const char* Name;
    std::string File;
    const char* Message;
};

void PrintTo(const TLoadErrorCase& row, std::ostream* out) {
    *out << row.Name;
}

class HashListLoadError : public HashList, public testing::WithParamInterface<TLoadErrorCase> {};

TEST_P(HashListLoadError, RaisesAndKeepsAnEarlierContent) {
    EXPECT_EQ(RAISED_MESSAGE(Load(GetParam().File)), GetParam().Message);

    // Reloading a list that holds entries leaves them as they were.
    auto list = Load(AbcAcaE9);
    // The file is swapped under a list that is already loaded, so LoadFile meets the bad text with
    // entries to lose. They must survive, which means that the new content may replace the old
    // only once the whole file has been accepted.
    Put("HashList.hld", GetParam().File);
    EXPECT_EQ(RAISED_MESSAGE(list->LoadFile()), GetParam().Message);
    EXPECT_EQ(EntriesOf(*list), AbcAcaE9Entries);
}

// The stored hash is checked against the string as read. In NinthDigitStartsTheString the digits
// 00000061 give 0x61 and the string is "1", whose hash differs. Sorting is demanded of the
// database file alone; update files may come in any order.
INSTANTIATE_TEST_SUITE_P(
    Table, HashListLoadError,
    testing::Values(
        // Signed order would put 0xFFFFFFE9 first.
        TLoadErrorCase{"OrderIsUnsigned", "0xFFFFFFE9\t\xE9\n0x000002AB\tabc\n0x000002AB\taca\n",
                       "Hash List File not sorted."},
        TLoadErrorCase{"SecondLineGoesBack", "0x62\tb\n0x61\ta\n", "Hash List File not sorted."},
        TLoadErrorCase{"HashDoesNotMatch", "0x61\ta\n0x63\tb\n",
                       "Bad Hash value in Hash List file."},
        // The hash was made over "a b"; only "a" is read.
        TLoadErrorCase{"StringWithABlank", Line("a b"), "Bad Hash value in Hash List file."},
        // A ninth digit is the start of the string.
        TLoadErrorCase{"NinthDigitStartsTheString", "0x000000611\n",
                       "Bad Hash value in Hash List file."}),
    [](const testing::TestParamInfo<TLoadErrorCase>& info) {
        return std::string(info.param.Name);
    });

TEST_F(HashList, MissingFileWarnsOnceAndTheNextAddStringCreatesIt) {
    const std::string path = PathOf("HashList.hld");
    THashList list(path);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Could not find Hash List Data File :\n" + path);
    EXPECT_EQ(Boxes.Shown[0].Caption, "Open Hash List");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Boxes.Shown[0].Buttons, TMsgButtons::OK);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Lookup(0x2AB), "(Unknown)");

    // The list still knows the path of the file it could not find, so the first save creates it.
    // The count of boxes below stays at 1 because adding does not repeat the warning.
    list.AddString("abc");
    EXPECT_EQ(Get(path), "0x000002AB\tabc\n");
    EXPECT_EQ(Boxes.Shown.size(), 1u);
}

// A folder can exist under the name and still not be read as a file. It is treated like a missing
// file: one warning, an empty list and no exception.
TEST_F(HashList, AFolderInPlaceOfTheFileCountsAsUnreadable) {
    std::filesystem::create_directory(Folder / "HashList.hld");
    THashList list(PathOf("HashList.hld"));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Caption, "Open Hash List");
    EXPECT_EQ(list.Count(), 0u);
}

// ---- order, duplicates and lookup

TEST_F(HashList, AddItemKeepsUnsignedOrderAndEqualHashesInTheOrderAdded) {
    auto list = Load("");
    // AddItem files a string under the hash it is given, without comparing it with ComputeHash;
    // below, "d" is stored under both 5 and 6. A file saved from such made-up pairs would not pass
    // the hash check of a load.
    const std::vector<std::pair<std::uint32_t, const char*>> adds = {
        {5, "e"}, {0xFFFFFFFF, "max"}, {1, "one"}, {5, "d"}, {0x80000000, "mid"}, {5, "c"}};
    for (const auto& [hash, text] : adds)
        EXPECT_TRUE(list->AddItem(hash, text)) << text;
    EXPECT_FALSE(list->AddItem(5, "d")); // exact pair present
    EXPECT_TRUE(list->AddItem(6, "d"));  // same string, other hash
    EXPECT_TRUE(list->AddItem(5, "D"));  // compared case-sensitively

    // 0x80000000 and 0xFFFFFFFF come last, where a signed comparison would have put them first.
    // Under hash 5 the strings stand as they arrived, e, d, c, D, not alphabetically.
    const TEntries expected = {
        {1, "one"},          {5, "e"},           {5, "d"}, {5, "c"}, {5, "D"}, {6, "d"},
        {0x80000000, "mid"}, {0xFFFFFFFF, "max"}};
    EXPECT_EQ(EntriesOf(*list), expected);
    EXPECT_EQ(list->Count(), expected.size());
    EXPECT_EQ(list->Lookup(5), "e, d, c, D");

    // FillStrings appends to the vector, so "kept" must stay in front. A caller that wants the
    // database alone has to clear the vector first.
    std::vector<std::string> strings = {"kept"};
    list->FillStrings(strings);
    EXPECT_EQ(strings,
              (std::vector<std::string>{"kept", "one", "e", "d", "c", "D", "d", "mid", "max"}));
}

TEST_F(HashList, LookupJoinsEveryStringOfAHashInTheOrderAdded) {
    auto list = Load(AbcAcaE9);
    EXPECT_EQ(list->Lookup(0x2AB), "abc, aca");
    EXPECT_EQ(list->Lookup(0xFFFFFFE9), "\xE9");
    EXPECT_EQ(list->Lookup(0x2AC), "(Unknown)");
    EXPECT_EQ(list->Lookup(0), "(Unknown)");

    // Strings that share their last 32 bytes share a hash; many of them, added
    // against alphabetical order, come back in the order they were added.
    auto crowd = Load("");
    std::string expected;
    // Counting down from z to a makes arrival order the reverse of alphabetical order, so a list
    // that sorted equal hashes by text would fail the look-up below.
    for (char first = 'z'; first >= 'a'; --first) {
        const std::string text = first + std::string(32, 'a');
        // 97 * (2^32 - 1) modulo 2^32 is 2^32 - 97, or 0xFFFFFF9F. The leading letter has no
        // effect on it, which is what puts all 26 strings at one hash.
        ASSERT_EQ(ComputeHash(text), 0xFFFFFF9Fu);
        crowd->AddItem(ComputeHash(text), text);
        expected += (expected.empty() ? "" : ", ") + text;
    }
    // The repeated string sits in the middle of the run, so the duplicate check has to look past
    // both ends of it.
    EXPECT_FALSE(
        crowd->AddItem(ComputeHash("m" + std::string(32, 'a')), "m" + std::string(32, 'a')));
    EXPECT_EQ(crowd->Count(), 26u);
    EXPECT_EQ(crowd->Lookup(0xFFFFFF9F), expected);
}

// A database file with repeated lines inside crowded hashes (a few strings of
// a hash, and more than a plain scan compares): each pair loads once, the
// first in the file, and every look-up, duplicate check and add after the
// load finds the right entries.
TEST_F(HashList, ALoadedFileWithRepeatsInCrowdedHashesIsFoundWhole) {
    // Strings that share their last 32 bytes share a hash.
    const auto crowded = [](const std::string& head, char tail) {
        return head + std::string(32, tail);
    };
    std::vector<std::string> lines; // in file order: hashes ascending
    const auto hashOf = [](const std::string& text) { return ComputeHash(text); };
    std::vector<std::string> few = {"c", "a", "c", "b", "a"};
    // 40 lines hold 30 different heads. The head 7, for example, comes at n = 0, 1, 25 and 32, so
    // its repeats lie both next to each other and far apart.
    std::vector<std::string> many;
    for (int n = 0; n < 40; ++n)
        many.push_back(std::to_string(n % 25 == 0 ? 7 : (n * 7) % 31));
    // The two empty runs must be filled before the sort, which calls front() on each run.
    std::vector<std::vector<std::string>> runs = {{"x"}, {}, {}, {"y"}};
    for (const std::string& head : few)
        runs[1].push_back(crowded(head, 'f'));
    for (const std::string& head : many)
        runs[2].push_back(crowded(head, 'm'));
    // Whole runs are moved, ordered by the hash of their first string. This gives the ascending
    // hashes a load demands and leaves the order inside a run alone.
    std::sort(runs.begin(), runs.end(),
              [&](const auto& a, const auto& b) { return hashOf(a.front()) < hashOf(b.front()); });
    std::string file;
    TEntries expected;
    for (const auto& run : runs) {
        // Keeps the first of equal strings within a run, the same choice the load has to make.
        std::vector<std::string> seen;
        for (const std::string& text : run) {
            file += Line(text);
            if (std::find(seen.begin(), seen.end(), text) == seen.end()) {
                seen.push_back(text);
                expected.emplace_back(hashOf(text), text);
            }
        }
    }
    auto list = Load(file);
    ASSERT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(EntriesOf(*list), expected);
    EXPECT_EQ(list->Count(), expected.size());
    for (const auto& run : runs) {
        std::string joined;
        for (const auto& [hash, text] : expected)
            if (hash == hashOf(run.front()))
                joined += (joined.empty() ? "" : ", ") + text;
        EXPECT_EQ(list->Lookup(hashOf(run.front())), joined);
        // The hash just above a run must not find that run's strings. It is skipped when it is
        // taken itself: "x" and "y" have the neighbouring hashes 0x78 and 0x79.
        const std::uint32_t after = hashOf(run.front()) + 1;
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const auto& entry) { return entry.first == after; })) {
            EXPECT_EQ(list->Lookup(after), "(Unknown)");
        }
        // The last line of each run is present already, whether it loaded as a new string or was
        // dropped as a repeat, so adding it must be refused.
        EXPECT_FALSE(list->AddItem(hashOf(run.back()), run.back())) << run.back();
    }
    // Shares the tail of the longer run but has a head not used there, so it joins a crowded hash
    // as a new entry.
    const std::string fresh = crowded("new", 'm');
    EXPECT_TRUE(list->AddItem(hashOf(fresh), fresh));
    EXPECT_EQ(list->Count(), expected.size() + 1);
}

// Adds and merges, with strings crowding a few hashes (more than a handful per
// hash, so both ways of finding a duplicate run) and duplicates among the
// database, the added ones and the update, against a plain list: arrival
// order within a hash, the first of equal pairs kept.
TEST_F(HashList, MergesAndAddsKeepListOrderAndDropDuplicatesAgainstAPlainList) {
    // The seed is fixed and the numbers are reduced with %, not with a library distribution, so
    // the strings are the same on each run and platform.
    std::mt19937 random(31);
    const std::string tail(32, 'q'); // strings sharing it share the hash
    const auto pick = [&] {
        std::string text;
        // One draw in four gives a short number. The other three groups end in the same tail, so
        // their strings, up to 370 different ones, all meet at one hash.
        const int crowd = static_cast<int>(random() % 4);
        if (crowd == 0) {
            text = std::to_string(random() % 2000); // hashes of few strings
        } else {
            // a, b, c: crowds of 60, 10 and 300 possible strings
            const int kinds[] = {0, 60, 10, 300};
            text = "c" + std::to_string(crowd) + "_" +
                   std::to_string(random() % static_cast<unsigned>(kinds[crowd])) + tail;
        }
        return text;
    };
    TEntries plain; // in order of arrival
    // Returns what AddItem must return for the same string: true when the pair is new. The plain
    // search is slow but simple enough to serve as the reference.
    const auto arrive = [&](const std::string& text) {
        const std::pair<std::uint32_t, std::string> entry(ComputeHash(text), text);
        if (std::find(plain.begin(), plain.end(), entry) != plain.end())
            return false;
        plain.push_back(entry);
        return true;
    };
    // The stable sort keeps arrival order among equal hashes; an ordinary sort could reorder them
    // and make the reference wrong.
    const auto listOrder = [&] {
        TEntries sorted = plain;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return sorted;
    };

    auto list = Load("");
    // The lambda returns nothing because ASSERT macros need a void function. A failed ASSERT
    // leaves this lambda only, and the rounds go on.
    const auto check = [&](const std::string& when) {
        const TEntries expected = listOrder();
        ASSERT_EQ(EntriesOf(*list), expected) << when;
        EXPECT_EQ(list->Count(), expected.size()) << when;
        for (const auto& [hash, text] : expected) {
            std::string joined;
            for (const auto& [other, string] : expected)
                if (other == hash)
                    joined += (joined.empty() ? "" : ", ") + string;
            ASSERT_EQ(list->Lookup(hash), joined) << when;
        }
    };
    // From the second round on, the adds meet a list that has already been merged, so adding and
    // merging are tested on top of each other.
    for (int round = 0; round < 6; ++round) {
        for (int n = 0; n < 40; ++n) {
            const std::string text = pick();
            EXPECT_EQ(list->AddItem(ComputeHash(text), text), arrive(text)) << text;
        }
        check("after the adds of round " + std::to_string(round));
        std::string update;
        for (int n = 0; n < 400; ++n) {
            const std::string text = pick();
            update += Line(text);
            // The update's strings arrive after the adds of the round and in file order, so within
            // a hash they must follow what the database already holds.
            arrive(text);
        }
        list->Merge(Put("update.hld", update));
        check("after the merge of round " + std::to_string(round));
        // Merge saved the file itself. Loading it again also proves that it is sorted, since an
        // unsorted file would raise.
        ASSERT_EQ(EntriesOf(THashList(list->DataFile())), listOrder());
    }
    // Guards the test itself: of the 2,640 strings drawn, enough must be different for the
    // comparison to mean something.
    EXPECT_GT(plain.size(), 500u);
}

// ---- adding and saving

TEST_F(HashList, SaveFileWritesTheCanonicalLinesInListOrder) {
    auto list = Load("");
    // Added highest hash first, so the saved file can match only if saving follows list order, not
    // the order of the calls.
    list->AddItem(0xFFFFFFE9, "\xE9");
    list->AddItem(0x2AB, "abc");
    list->AddItem(0x2AB, "aca");
    list->SaveFile();
    EXPECT_EQ(Get(list->DataFile()), AbcAcaE9);

    THashList reloaded(list->DataFile());
    EXPECT_EQ(EntriesOf(reloaded), AbcAcaE9Entries);
}

TEST_F(HashList, AddStringOfAPresentStringStillRewritesTheFile) {
    // The loaded line has a short hash and a CR LF end. After an add that changes no entry the
    // file holds eight digits and a plain line feed, which shows that the save took place all the
    // same.
    auto list = Load("0x61\ta\r\n");
    list->AddString("a");
    EXPECT_EQ(list->Count(), 1u);
    EXPECT_EQ(Get(list->DataFile()), "0x00000061\ta\n");

    list->AddString("\xE9");
    EXPECT_EQ(Get(list->DataFile()), "0x00000061\ta\n0xFFFFFFE9\t\xE9\n");
}

struct TRefusedString {
    const char* Name;
    std::string Text;
    const char* Message;
};

void PrintTo(const TRefusedString& row, std::ostream* out) {
    *out << row.Name;
}

class HashListRefusesString : public HashList,
                              public testing::WithParamInterface<TRefusedString> {};

TEST_P(HashListRefusesString, AddStringLeavesDatabaseAndFileUnchanged) {
    auto list = Load(AbcAcaE9);
    // The string is checked before the list or the file is touched, so nothing has to be undone.
    EXPECT_EQ(RAISED_MESSAGE(list->AddString(GetParam().Text)), GetParam().Message);
    EXPECT_EQ(EntriesOf(*list), AbcAcaE9Entries);
    EXPECT_EQ(Get(list->DataFile()), AbcAcaE9);
    EXPECT_EQ(Entries(), 1u);
}

// These strings could not be read back from a saved line: white space would end them early, and a
// string over 99 bytes would be skipped. The zero-byte row passes the length 3, because without it
// the string would end at the zero byte and be just "a".
INSTANTIATE_TEST_SUITE_P(
    Table, HashListRefusesString,
    testing::Values(
        TRefusedString{"Empty", "", "Cannot add to the Hash List: the string is empty."},
        TRefusedString{
            "Blank", "two words",
            "Cannot add to the Hash List: the string contains a blank, tab or line break."},
        TRefusedString{
            "Tab", "a\tb",
            "Cannot add to the Hash List: the string contains a blank, tab or line break."},
        TRefusedString{
            "LineFeed", "a\n",
            "Cannot add to the Hash List: the string contains a blank, tab or line break."},
        TRefusedString{
            "CarriageReturn", "a\rb",
            "Cannot add to the Hash List: the string contains a blank, tab or line break."},
        TRefusedString{"ZeroByte", std::string("a\0b", 3),
                       "Cannot add to the Hash List: the string contains a zero byte."},
        TRefusedString{"HundredBytes", std::string(100, 'x'),
                       "Cannot add to the Hash List: the string is longer than 99 bytes."}),
    [](const testing::TestParamInfo<TRefusedString>& info) {
        return std::string(info.param.Name);
    });

TEST_F(HashList, AddStringOfNinetyNineBytesSurvivesTheNextStart) {
    auto list = Load("");
    // The longest accepted string must also be accepted by the loader; otherwise a saved entry
    // would be lost at the next start.
    list->AddString(Long99);
    THashList next(list->DataFile());
    EXPECT_EQ(next.Lookup(ComputeHash(Long99)), Long99);
}

// The folder is missing, so no file can be created in it. The entry is added before the save is
// tried, and the failed save does not take it out again.
TEST_F(HashList, SaveIntoAMissingFolderRaisesAndKeepsTheNewEntry) {
    THashList list(PathOf("no-such-folder/HashList.hld"));
    Boxes.Shown.clear();
    EXPECT_EQ(RAISED_MESSAGE(list.AddString("abc")), "Unable to open Hash List save file.");
    EXPECT_EQ(list.Lookup(0x2AB), "abc");
}

// A save that cannot replace HashList.hld keeps the new entry in memory only
// and leaves the file as it was: a write-protected file (checked as an
// unprivileged user, since root may write it) and a FIFO in its place.
TEST_F(HashList, SaveOverAWriteProtectedFileOrAFifoRaisesAndKeepsTheNewEntry) {
    const std::string path = Put("HashList.hld", Line("a"));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    OpenToEveryone(Folder);
    // The message and the look-up come back joined in one string, so a single comparison covers
    // both.
    const std::string said = AsUnprivilegedUser([&] {
        THashList list(path);
        const std::string outcome = OutcomeOf([&] { list.AddString("abc"); });
        return outcome + " / " + list.Lookup(0x2AB);
    });
    EXPECT_EQ(said, "Unable to open Hash List save file. / abc");
    EXPECT_EQ(Get(path), Line("a"));
    // Checked only where the file system keeps such bits: the refused save must not have altered
    // the file's permissions either.
    if (HasPermissionBits()) {
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                      std::filesystem::perms::others_read);
    }
    EXPECT_EQ(Entries(), 1u);

    // Loaded while the path still names a regular file, so the FIFO is met by the save alone.
    THashList list(path);
    // Writable again first: some systems refuse to remove a read-only file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove(path);
    if (!MakeFifo(path))
        GTEST_SKIP() << NoFifos;
    EXPECT_EQ(RAISED_MESSAGE(list.AddString("abc")), "Unable to open Hash List save file.");
    EXPECT_EQ(list.Lookup(0x2AB), "abc");
    // Still a FIFO, so the save neither wrote into it nor put a regular file in its place.
    EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(HashList, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    auto list = Load(AbcAcaE9);
    std::string words;
    for (int n = 0; n < 3000; ++n)
        words += "word" + std::to_string(n) + "\n";
    // Replaces the three entries in memory with 3,000 words and does not save, so the file on disk
    // still holds the old content that must survive.
    list->LoadWordFile(Put("words.txt", words));
    if (!TFileSizeLimit::Available())
        GTEST_SKIP() << NoFileSizeLimit;
    {
        // A saved line takes at least 17 bytes here, so 3,000 lines need more than 50,000 bytes
        // and the write fails part of the way. The inner scope lifts the limit again before the
        // second save.
        TFileSizeLimit limit(4096);
        EXPECT_EQ(RAISED_MESSAGE(list->SaveFile()), "Unable to write Hash List save file.");
    }
    EXPECT_EQ(Get(list->DataFile()), AbcAcaE9);
    EXPECT_EQ(Entries(), 2u); // HashList.hld and words.txt
    EXPECT_EQ(list->Count(), 3000u);
    // The same list saves in full once there is room, so a failed save does not block later ones.
    list->SaveFile();
    EXPECT_EQ(THashList(list->DataFile()).Count(), 3000u);
}

// ---- merging update files

TEST_F(HashList, MergeReportsLinesReadAndTheNewSizeThenSaves) {
    auto list = Load(Line("a") + Line("b"));
    // Unsorted, one line a duplicate of an entry, one line malformed.
    const std::string update =
        Put("update.hld", "0xFFFFFFE9\t\xE9\n0x61\ta\nnot a line\n0x2AB\tabc\n");
    list->Merge(update);

    ASSERT_EQ(Boxes.Shown.size(), 1u);
    // The count of references covers well-formed lines, including the one already present: three
    // of the four lines. Two of them are new, so the size goes from 2 to 4.
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Update File with 3 references read.\nNew database Size = 4 (previous size was 2).");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Open Hash List");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
    // The update was unsorted, yet its entries are saved at their places in hash order.
    EXPECT_EQ(Get(list->DataFile()), Line("a") + Line("b") + Line("abc") + Line("\xE9"));
}

TEST_F(HashList, MergeCountsDuplicatesInsideTheUpdateAndKeepsTheirFileOrder) {
    auto list = Load("");
    // Four lines are read but three entries are kept, because the second "aca" repeats the first.
    // "aca" stays ahead of "abc", as in the file.
    list->Merge(Put("update.hld", "0x2AB\taca\n0x61\ta\n0x2AB\tabc\n0x2AB\taca\n"));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Update File with 4 references read.\nNew database Size = 3 (previous size was 0).");
    EXPECT_EQ(list->Lookup(0x2AB), "aca, abc");
    EXPECT_EQ(EntriesOf(THashList(list->DataFile())), EntriesOf(*list));
}

TEST_F(HashList, MergeOfAMissingUpdateFileWarnsAndChangesNothing) {
    auto list = Load(AbcAcaE9);
    const std::string missing = PathOf("absent.hld");
    // Merge returns normally after this warning, so a caller cannot tell from an exception that
    // nothing was merged.
    list->Merge(missing);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Could not open Hash List Update File :\n" + missing);
    EXPECT_EQ(Boxes.Shown[0].Caption, "Merge Hash List");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(EntriesOf(*list), AbcAcaE9Entries);
    EXPECT_EQ(Entries(), 1u);
}

struct TRefusedUpdate {
    const char* Name;
    std::string Update;
    std::string Message;
};

void PrintTo(const TRefusedUpdate& row, std::ostream* out) {
    *out << row.Name;
}

class HashListRefusesUpdate : public HashList,
                              public testing::WithParamInterface<TRefusedUpdate> {};

TEST_P(HashListRefusesUpdate, MergeRaisesBeforeAnythingChanges) {
    auto list = Load(AbcAcaE9);
    // In each row a good line comes before the faulty one. It must not be merged either, so the
    // whole update has to be accepted before the database changes.
    EXPECT_EQ(RAISED_MESSAGE(list->Merge(Put("update.hld", GetParam().Update))),
              GetParam().Message);
    // The box with the counts belongs to a successful merge and must not appear here.
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(EntriesOf(*list), AbcAcaE9Entries);
    EXPECT_EQ(Get(list->DataFile()), AbcAcaE9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HashListRefusesUpdate,
    testing::Values(
        TRefusedUpdate{"BadHashOnALaterLine", Line("b") + "0x64\tc\n" + Line("d"),
                       "Bad Hash value in Hash List file."},
        TRefusedUpdate{"StringTooLong", Line("b") + "\n" + Line(std::string(150, 'z')) + Line("d"),
                       "Cannot merge the Hash List Update File: on line 3 the string is longer "
                       "than 99 bytes."},
        TRefusedUpdate{"ZeroByte", Line("b") + std::string("0x61\ta\0b\n", 9),
                       "Cannot merge the Hash List Update File: on line 2 the string contains a "
                       "zero byte."}),
    [](const testing::TestParamInfo<TRefusedUpdate>& info) {
        return std::string(info.param.Name);
    });

// ---- word files

TEST_F(HashList, LoadWordFileReplacesTheContentWithTheWordsAndDoesNotSave) {
    auto list = Load(Line("old"));
    const std::string tooLong(100, 'w');
    // Words are split at blanks, tabs and line ends of both kinds. The 100-byte word is left out
    // without an error, the second "a" is a duplicate, and the last word counts without a line
    // end: seven words give five entries.
    list->LoadWordFile(Put("words.txt", "b a\tabc\n\n  aca " + tooLong + " a\r\n" + Long99));
    const TEntries expected = {
        {0x61, "a"}, {0x62, "b"}, {0x2AB, "abc"}, {0x2AB, "aca"}, {ComputeHash(Long99), Long99}};
    EXPECT_EQ(EntriesOf(*list), expected);
    EXPECT_EQ(Get(list->DataFile()), Line("old"));
}

TEST_F(HashList, LoadWordFileOfAMissingFileRaisesAndKeepsTheContent) {
    auto list = Load(AbcAcaE9);
    // A missing word file raises, while a missing update file only warns. The content is replaced
    // only after the file has been opened.
    EXPECT_EQ(RAISED_MESSAGE(list->LoadWordFile(PathOf("absent.txt"))),
              "Unable to open string file.");
    EXPECT_EQ(EntriesOf(*list), AbcAcaE9Entries);
}

TEST_F(HashList, ClearEmptiesTheDatabase) {
    auto list = Load(AbcAcaE9);
    list->Clear();
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(list->Lookup(0x2AB), "(Unknown)");
    // Added in the opposite order to the loaded file. The look-up must follow the new order, so
    // nothing of the old run may remain after Clear.
    list->AddItem(0x2AB, "aca");
    list->AddItem(0x2AB, "abc");
    EXPECT_EQ(list->Lookup(0x2AB), "aca, abc");
}

} // namespace

// ---- what a hostile user puts in place of a file

namespace {

// Must agree with the limit in THashList and with the "256 MiB" in its message; the tests use a
// file one byte larger.
constexpr std::uint64_t HashListLimit = 256 * 1024 * 1024;

// A good line, then one longer than any reader takes.
std::string WithOverLongSecondLine() {
    // The second line has 70,011 bytes, above the 65,536 allowed. A good line follows it, so the
    // load has to stop at the damage instead of skipping it as it skips a malformed line.
    return Line("abc") + "0x00000000\t" + std::string(70'000, 'x') + "\n" + Line("zz");
}

class HashListHostile : public HashList, public testing::WithParamInterface<THostileCase> {
  protected:
    // EXPECT is used because the function returns a value, which ASSERT does not allow. If the
    // file cannot be made, the test is marked as failed but goes on.
    std::string MakeAt(const std::string& name) {
        const std::string path = PathOf(name);
        EXPECT_TRUE(MakeHostile(GetParam().Kind, path, WithOverLongSecondLine(), HashListLimit + 1))
            << GetParam().Name;
        return path;
    }
    // Builds the two damage messages. Call it only for kinds that IsDamagedFile accepts, because
    // anything but a long line is taken to be an oversized file.
    std::string Damaged(const std::string& file) const {
        return file + (GetParam().Kind == THostile::LongLine ? " Line 2 is longer than 65536 bytes."
                                                             : " It is larger than 256 MiB.");
    }
};

std::string CaseName(const testing::TestParamInfo<THostileCase>& info) {
    return info.param.Name;
}

} // namespace

// Refused at once with the reason, the editor running on with no database; a
// damaged file ends the load. Either way nothing is written.
TEST_P(HashListHostile, LoadRefusesItAtOnceAndWritesNothing) {
    const std::string path = MakeAt("HashList.hld");
    const TFileSnapshot before = TFileSnapshot::Of(path);
    // Counted after the file is made and compared at the end, so the check holds whatever number
    // of entries a kind needs.
    const std::size_t entries = Entries();
    {
        TNoWaiting atOnce;
        if (IsDamagedFile(GetParam().Kind)) {
            // A damaged file raises and shows no box. The other kinds do the opposite: a box with
            // the reason and an empty list that can still be used.
            EXPECT_EQ(RAISED_MESSAGE(THashList list(path)), Damaged("Hash List File damaged."));
            EXPECT_TRUE(Boxes.Shown.empty());
        } else {
            THashList list(path);
            EXPECT_EQ(list.Count(), 0u);
            ASSERT_EQ(Boxes.Shown.size(), 1u);
            EXPECT_EQ(Boxes.Shown[0].Text, "Could not find Hash List Data File :\n" + path + "\n" +
                                               ReasonSentence(HostileReason(GetParam().Kind)));
            EXPECT_EQ(Boxes.Shown[0].Caption, "Open Hash List");
        }
    }
    EXPECT_TRUE(TFileSnapshot::Of(path) == before);
    EXPECT_EQ(Entries(), entries);
}

// The update's own warning, or its damage raised; the database and its file
// stay as they were.
TEST_P(HashListHostile, MergeRefusesItAtOnceAndChangesNothing) {
    // The database is loaded first from a good file, so a refused update has entries and a file
    // that it could have harmed.
    auto list = Load(AbcAcaE9);
    const std::string path = MakeAt("update.hld");
    const TFileSnapshot before = TFileSnapshot::Of(path);
    {
        TNoWaiting atOnce;
        if (IsDamagedFile(GetParam().Kind)) {
            EXPECT_EQ(RAISED_MESSAGE(list->Merge(path)), Damaged("Hash List Update File damaged."));
            EXPECT_TRUE(Boxes.Shown.empty());
        } else {
            list->Merge(path);
            ASSERT_EQ(Boxes.Shown.size(), 1u);
            EXPECT_EQ(Boxes.Shown[0].Text, "Could not open Hash List Update File :\n" + path +
                                               "\n" +
                                               ReasonSentence(HostileReason(GetParam().Kind)));
            EXPECT_EQ(Boxes.Shown[0].Caption, "Merge Hash List");
        }
    }
    EXPECT_EQ(EntriesOf(*list), AbcAcaE9Entries);
    EXPECT_EQ(Get(list->DataFile()), AbcAcaE9);
    EXPECT_TRUE(TFileSnapshot::Of(path) == before);
}

INSTANTIATE_TEST_SUITE_P(Table, HashListHostile, testing::ValuesIn(HostileCases()), CaseName);

// The limits are far above real files: a database of a million entries, as
// large as the benchmarks use, loads whole.
TEST_F(HashList, AMillionEntryDatabaseLoads) {
    TEntries entries;
    entries.reserve(1'000'000);
    for (int n = 0; n < 1'000'000; ++n) {
        std::string text = "var_" + std::to_string(n) + "_name";
        // std::move is only a cast here. The text is moved inside emplace_back, after ComputeHash
        // has read it, whichever argument is evaluated first.
        entries.emplace_back(ComputeHash(text), std::move(text));
    }
    // The load refuses a file whose hashes are not ascending, so the lines have to be sorted
    // before they are written.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string file;
    // A line takes at most 27 bytes: 11 for the prefix, 15 for the text and one line feed. 28
    // bytes per entry therefore avoid growing the string again.
    file.reserve(entries.size() * 28);
    for (const auto& [hash, text] : entries) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "0x%08X\t", hash);
        file += prefix + text + "\n";
    }
    ASSERT_GT(file.size(), 20'000'000u);
    auto list = Load(file);
    EXPECT_TRUE(Boxes.Shown.empty());
    // The texts are all different, so a smaller count would mean that lines were lost or wrongly
    // taken for duplicates.
    EXPECT_EQ(list->Count(), 1'000'000u);
}
