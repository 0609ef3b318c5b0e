// Merges and saves of databases large enough that the work is split into
// parts on several threads (where the machine has more than one core): the
// parts must give what one pass gives, in list order, with the duplicates of
// a hash found wherever the parts are cut.

#include "THashList.h"

#include "ComputeHash.h"
#include "RefDataTest.h"
#include "TestSystem.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using TEntry = std::pair<std::uint32_t, std::string>;
using TEntries = std::vector<TEntry>;

TEntries EntriesOf(const THashList& list) {
    TEntries entries;
    entries.reserve(list.Count());
    list.ForEach([&](const CHashListItem& item) {
        entries.emplace_back(item.Hash, std::string(item.Text));
    });
    return entries;
}

std::string LinesOf(const TEntries& entries) {
    std::string lines;
    for (const auto& [hash, text] : entries) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "0x%08X\t", hash);
        lines += prefix + text + "\n";
    }
    return lines;
}

// A plain list in order of arrival, the first of equal pairs kept; list
// order is the stable sort by hash.
class TPlainList {
  public:
    bool Arrive(const std::string& text) {
        TEntry entry(ComputeHash(text), text);
        if (!FSeen.insert(entry).second)
            return false;
        FArrived.push_back(std::move(entry));
        return true;
    }
    TEntries ListOrder() const {
        TEntries sorted = FArrived;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TEntry& a, const TEntry& b) { return a.first < b.first; });
        return sorted;
    }
    std::size_t Size() const { return FArrived.size(); }

  private:
    std::set<TEntry> FSeen;
    TEntries FArrived;
};

// Strings of two kinds: mostly alone at their hash, or one of up to 12
// sharing a hash with a 32-byte tail (the hash forgets what came before it),
// so runs of equal hashes lie wherever a part may be cut.
class TStrings {
  public:
    explicit TStrings(unsigned seed) : FRandom(seed) {}
    std::string Next() {
        if (FRandom() % 2 == 0)
            return "v" + std::to_string(FRandom() % 4'000'000);
        std::string tail = std::to_string(FRandom() % 30'000);
        tail.resize(32, '_');
        return "p" + std::to_string(FRandom() % 12) + tail;
    }
    std::mt19937& Random() { return FRandom; }

  private:
    std::mt19937 FRandom;
};

class HashListLarge : public RefDataTest {
  protected:
    // A database file of `count` strings, as a save writes it.
    std::unique_ptr<THashList> Database(TStrings& strings, TPlainList& plain, std::size_t count) {
        while (plain.Size() < count)
            plain.Arrive(strings.Next());
        return std::make_unique<THashList>(Put("HashList.hld", LinesOf(plain.ListOrder())));
    }
    // An update file: new strings, strings the database holds, and strings
    // given twice, shuffled.
    std::string Update(TStrings& strings, TPlainList& plain, std::size_t count,
                       const TEntries& held) {
        std::vector<std::string> lines;
        while (lines.size() < count) {
            const unsigned kind = strings.Random()() % 10;
            if (kind == 0 && !held.empty())
                lines.push_back(held[strings.Random()() % held.size()].second);
            else if (kind == 1 && !lines.empty())
                lines.push_back(lines[strings.Random()() % lines.size()]);
            else
                lines.push_back(strings.Next());
        }
        std::shuffle(lines.begin(), lines.end(), strings.Random());
        std::string file;
        for (const std::string& text : lines) {
            plain.Arrive(text);
            file += LinesOf({{ComputeHash(text), text}});
        }
        return Put("update.hld", file);
    }
    // Content, file and lookups of the crowded hashes as the plain list has
    // them.
    void Check(const THashList& list, const TPlainList& plain, const std::string& when,
               std::size_t crowdedAtLeast = 1000) {
        const TEntries expected = plain.ListOrder();
        ASSERT_EQ(list.Count(), expected.size()) << when;
        ASSERT_TRUE(EntriesOf(list) == expected) << when;
        ASSERT_TRUE(Get(list.DataFile()) == LinesOf(expected)) << when;
        std::size_t crowded = 0;
        for (std::size_t n = 0; n < expected.size();) {
            std::size_t end = n + 1;
            std::string joined = expected[n].second;
            for (; end < expected.size() && expected[end].first == expected[n].first; ++end)
                joined += ", " + expected[end].second;
            if (end - n > 2 && ++crowded % 50 == 0) {
                ASSERT_EQ(list.Lookup(expected[n].first), joined) << when;
            }
            n = end;
        }
        EXPECT_GE(crowded, crowdedAtLeast) << when;
    }
};

TEST_F(HashListLarge, MergeIntoALargeDatabaseWithAddedEntriesKeepsListOrderAndDropsDuplicates) {
    TStrings strings(2026);
    TPlainList plain;
    auto list = Database(strings, plain, 300'000);
    const TEntries held = plain.ListOrder();
    // Entries added one at a time before the merge, some of the same hashes.
    for (int n = 0; n < 3000; ++n) {
        const std::string text = strings.Next();
        EXPECT_EQ(list->AddItem(ComputeHash(text), text), plain.Arrive(text));
    }
    list->Merge(Update(strings, plain, 200'000, held));
    Check(*list, plain, "after the merge");
    Check(THashList(list->DataFile()), plain, "reloaded");

    // Added after the merge, then saved: the merged entries are settled.
    const std::string text = strings.Next() + "x";
    plain.Arrive(text);
    list->AddString(text);
    Check(*list, plain, "after AddString");

    // An empty update changes nothing, and the file is written the same.
    list->Merge(Put("empty.hld", ""));
    Check(*list, plain, "after an empty update");
}

TEST_F(HashListLarge, AnUpdateMuchLargerThanTheDatabaseMergesWhole) {
    TStrings strings(7);
    TPlainList plain;
    auto list = Database(strings, plain, 700);
    list->Merge(Update(strings, plain, 400'000, plain.ListOrder()));
    Check(*list, plain, "after the merge");
    Check(THashList(list->DataFile()), plain, "reloaded");
}

// A write that fails half way through a large save leaves the old file,
// while the database holds the merged entries and saves them later.
TEST_F(HashListLarge, AMergeWhoseSaveFailsKeepsTheOldFileAndTheMergedEntries) {
    if (!TFileSizeLimit::Available())
        GTEST_SKIP() << NoFileSizeLimit;
    TStrings strings(99);
    TPlainList plain;
    auto list = Database(strings, plain, 250'000);
    const std::string before = Get(list->DataFile());
    const std::string update = Update(strings, plain, 100'000, plain.ListOrder());
    {
        TFileSizeLimit limit(1u << 20);
        EXPECT_EQ(RAISED_MESSAGE(list->Merge(update)), "Unable to write Hash List save file.");
    }
    EXPECT_TRUE(Get(list->DataFile()) == before);
    EXPECT_EQ(Entries(), 2u); // HashList.hld and update.hld, no temporary file
    const TEntries expected = plain.ListOrder();
    ASSERT_TRUE(EntriesOf(*list) == expected);
    list->SaveFile();
    Check(*list, plain, "saved again");
}

// The counts are shown before the save; a window may read the database
// meanwhile (the box runs the event loop) and finds the merged entries in
// list order, and an entry added then is saved with them.
TEST_F(HashListLarge, WhileTheCountsAreShownTheDatabaseHoldsTheMergedEntries) {
    class TReadingBox : public IMessageBox {
      public:
        TMsgResult Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
            Act();
            return TMsgResult::OK;
        }
        std::function<void()> Act;
    } box;
    TStrings strings(5);
    TPlainList plain;
    while (plain.Size() < 150'000)
        plain.Arrive(strings.Next());
    THashList list(Put("HashList.hld", LinesOf(plain.ListOrder())), box);
    const std::string update = Update(strings, plain, 60'000, plain.ListOrder());
    const TEntries merged = plain.ListOrder();
    bool shown = false;
    box.Act = [&] {
        shown = true;
        ASSERT_EQ(list.Count(), merged.size());
        ASSERT_TRUE(EntriesOf(list) == merged);
        for (std::size_t n = 0, runs = 0; n < merged.size(); ++runs) {
            std::size_t end = n + 1;
            std::string joined = merged[n].second;
            for (; end < merged.size() && merged[end].first == merged[n].first; ++end)
                joined += ", " + merged[end].second;
            if (runs % 29 == 0) {
                ASSERT_EQ(list.Lookup(merged[n].first), joined);
            }
            n = end;
        }
        const std::string added = "p3" + merged.back().second.substr(2);
        EXPECT_EQ(list.AddItem(ComputeHash(added), added), plain.Arrive(added));
    };
    list.Merge(update);
    EXPECT_TRUE(shown);
    Check(list, plain, "after the merge");
}

// ---- update files large enough to be read in parts

// n lines of distinct strings, CR LF ended (the reader leaves the CR to the
// line's white space), the last without a line end.
std::vector<std::string> UpdateLines(std::size_t n) {
    std::vector<std::string> lines;
    for (std::size_t k = 1; k <= n; ++k) {
        const std::string text = "u" + std::to_string(k * 7919 % 1'000'003) + "_name";
        lines.push_back(LinesOf({{ComputeHash(text), text}}));
        lines.back().insert(lines.back().size() - 1, "\r");
    }
    lines.back().resize(lines.back().size() - 2);
    return lines;
}

TEST_F(HashListLarge, ALargeUpdateWithCrLfAndNoLastLineEndMergesEveryLine) {
    const std::vector<std::string> lines = UpdateLines(90'000);
    std::string file;
    TPlainList plain;
    for (const std::string& line : lines) {
        file += line;
        const std::string text = line.substr(
            11, line.find('\r') == std::string::npos ? line.size() - 11 : line.find('\r') - 11);
        plain.Arrive(text);
    }
    ASSERT_GT(file.size(), 1u << 20); // read in parts from 1 MiB on
    auto list = std::make_unique<THashList>(Put("HashList.hld", ""));
    list->Merge(Put("update.hld", file));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Update File with 90000 references read.\nNew database Size = "
                                   "90000 (previous size was 0).");
    Check(*list, plain, "after the merge", 0);
}

struct TLargeRefusal {
    const char* Name;
    std::vector<std::pair<std::size_t, std::string>> Faults; // line number, line
    std::string Message;
};

void PrintTo(const TLargeRefusal& row, std::ostream* out) {
    *out << row.Name;
}

class HashListLargeRefusal : public HashListLarge,
                             public testing::WithParamInterface<TLargeRefusal> {};

// The first faulty line in the file decides, with its number, wherever the
// parts are cut; the database and its file stay as they were.
TEST_P(HashListLargeRefusal, MergeRaisesForTheFirstFaultyLine) {
    std::vector<std::string> lines = UpdateLines(80'000);
    for (const auto& [number, line] : GetParam().Faults)
        lines[number - 1] = line;
    std::string file;
    for (const std::string& line : lines)
        file += line;
    ASSERT_GT(file.size(), 1u << 20); // read in parts from 1 MiB on
    const std::string database = LinesOf({{ComputeHash("abc"), "abc"}});
    THashList list(Put("HashList.hld", database));
    EXPECT_EQ(RAISED_MESSAGE(list.Merge(Put("update.hld", file))), GetParam().Message);
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(Get(list.DataFile()), database);
}

const std::string LongString = "0x1\t" + std::string(150, 'z') + "\n";
const std::string LongLine = "0x1\tz " + std::string(70'000, 'z') + "\n";
const std::string BadHash = "0x64\tc\n";

INSTANTIATE_TEST_SUITE_P(
    Table, HashListLargeRefusal,
    testing::Values(
        TLargeRefusal{"UncarryableNearTheEnd",
                      {{79'999, LongString}},
                      "Cannot merge the Hash List Update File: on line 79999 the string is "
                      "longer than 99 bytes."},
        TLargeRefusal{"UncarryableOnTheFirstLine",
                      {{1, LongString}, {60'000, BadHash}},
                      "Cannot merge the Hash List Update File: on line 1 the string is longer "
                      "than 99 bytes."},
        TLargeRefusal{"BadHashBeforeAnUncarryableString",
                      {{30'000, BadHash}, {70'000, LongString}},
                      "Bad Hash value in Hash List file."},
        TLargeRefusal{"UncarryableInTheSamePartBeforeALongLine",
                      {{50'001, LongString}, {50'002, LongLine}},
                      "Cannot merge the Hash List Update File: on line 50001 the string is "
                      "longer than 99 bytes."},
        TLargeRefusal{"LongLine",
                      {{45'000, LongLine}, {70'000, BadHash}},
                      "Hash List Update File damaged. Line 45000 is longer than 65536 bytes."}),
    [](const testing::TestParamInfo<TLargeRefusal>& info) { return std::string(info.param.Name); });

} // namespace
