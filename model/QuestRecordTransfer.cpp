/*
 * Copies records between quests and changes Indexes, working on the records' byte images and on
 * temporary quests and records bound to no window. ExtractRecords makes the source that
 * PasteRecords takes, and WithReferences can widen the selection beforehand. PasteRecords and
 * RenumberRecord share one order: make every check that can refuse, open one operation on the
 * quest, put the bytes in with ReplaceRecords, show the pages, then call Done. Ranks are 0-based
 * here but 1-based in CQuestReferences, hence the + 1 and - 1 wherever the two meet.
 */
#include "QuestRecordTransfer.h"
#include "CEditMask.h"

#include "CQBNFile.h"
#include "CQuestReferences.h"
#include "QuestChanges.h"
#include "QuestSections.h"
#include "RecordBytes.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

constexpr std::uint32_t CodeSection = CQuestReferences::CodeSection;

const char* PluralOf(std::uint32_t section) {
    const TSectionKind* kind = SectionKind(section);
    return kind ? kind->Plural : "";
}

// Width is in bytes, two digits each: 5 at width 2 reads "0x0005".
std::string HexIndex(std::uint32_t value, int width) {
    return "0x" + HexDigits(value, static_cast<std::size_t>(width) * 2);
}

// Sets the Index of a record of the section's kind; kinds without one are
// left as they are.
void SetIndex(std::uint32_t section, CQBNBaseRecord& record, std::uint32_t index) {
    // The visitor is compiled for every record kind, so the requires test is what lets it build
    // for kinds without an Index. The value is cut to the field's width, so callers keep it within
    // IndexMax.
    VisitKind(section, [&](auto kind) {
        using R = typename decltype(kind)::type;
        if constexpr (requires(R & r) { r.Index; }) {
            if (auto* typed = dynamic_cast<R*>(&record))
                typed->Index = static_cast<decltype(R::Index)>(index);
        }
    });
}

// A section without an Index would also get 0xFFFF, so callers rule such sections out beforehand.
std::uint32_t IndexMax(std::uint32_t section) {
    return IndexWidth(section) == 1 ? 0xFFu : 0xFFFFu;
}

// The Index values of a section's records, by rank.
std::vector<std::uint32_t> IndexesOf(const CQBNBaseSection& records) {
    std::vector<std::uint32_t> indexes;
    indexes.reserve(records.Count());
    for (const CQBNBaseRecord* record : records)
        if (auto index = CQuestReferences::IndexOf(*record))
            indexes.push_back(*index);
    return indexes;
}

// A sub-record that referred to Index from now refers to Index to. SectNumber
// carries the low byte of the Index the editor built it from; it follows only
// when it still does, so a word read from a file with other bits stays so.
void Rewire(CQBNSubRecord& sub, std::uint32_t from, std::uint32_t to) {
    // For a change from 0x12 to 0x34, SectNumber 0x0312 becomes 0x0334 and 0x0300 stays as it is;
    // SectIndex becomes 0x34 in both cases. The bits above the low byte, which hold the section
    // code, are never touched.
    if ((sub.SectNumber & 0xFFu) == (from & 0xFFu))
        sub.SectNumber = (sub.SectNumber & ~0xFFu) | (to & 0xFFu);
    sub.SectIndex = to;
}

// SubCount is capped so that a larger count cannot lead a loop past the last sub-record.
int MeaningfulSubRecords(const CQBNMsgRecord& code) {
    return std::min<int>(code.SubCount, CQBNMsgRecord::MaxSubRecords);
}

// Pages that show records show their current line again; the page on show
// also when it is shown for the first time.
void ShowPages(CQBNFile& quest, const std::set<std::uint32_t>& sections,
               std::uint32_t shownSection) {
    // Current has to be set before this runs, as it is the line that gets shown. Sections without
    // a bound page are passed over.
    for (std::uint32_t number : sections) {
        CQBNBaseSection* section = quest.Section(number);
        if (section->Page() && (section->Shown || number == shownSection))
            section->ShowLine(section->Current);
    }
}

TQuestOperation CommandOn(std::uint32_t section, const std::string& caption) {
    return {TQuestOperation::TKind::Command, static_cast<std::int8_t>(section), 0, caption};
}

} // namespace

// Ranks are gathered in sets, which gives the ascending, duplicate-free lists that
// TRecordSelection promises even when a record is reached by several ways.
TRecordSelection WithReferences(const CQBNFile& quest, const TRecordSelection& selected) {
    const CQuestReferences references(quest);
    std::map<std::uint32_t, std::set<std::uint32_t>> taken;
    for (const auto& [section, ranks] : selected)
        taken[section].insert(ranks.begin(), ranks.end());

    // The Code records that use a selected record.
    std::set<std::uint32_t>& codes = taken[CodeSection];
    for (const auto& [section, ranks] : selected) {
        // No sub-record can name a Code record, so selected Codes have no users to look up; they
        // are already in the set.
        if (section == CodeSection)
            continue;
        // Selecting the NPC at rank 2 asks for the users of NPC 3; a Code record reported as 7 is
        // kept as rank 6.
        for (std::uint32_t rank : ranks)
            for (std::uint32_t code : references.UsedBy(section, rank + 1))
                codes.insert(code - 1);
    }
    // What those Code records, and the selected ones, name.
    for (std::uint32_t code : codes)
        for (int sub = 1; sub <= CQBNMsgRecord::MaxSubRecords; ++sub) {
            const CQuestReferences::TTarget& target = references.Target(code + 1, sub);
            if (target.Kind != CQuestReferences::TKind::Found &&
                target.Kind != CQuestReferences::TKind::Ambiguous)
                continue;
            // The section table gives Codes no sub-record code, so these inserts go to other sets
            // than the one being walked, and the walk does not grow.
            for (std::uint32_t rank : references.RanksWithIndex(target.Section, target.Index))
                taken[target.Section].insert(rank - 1);
        }

    TRecordSelection result;
    // Looking up the Codes above creates their entry even when no Code is taken; empty entries are
    // dropped here.
    for (const auto& [section, ranks] : taken)
        if (!ranks.empty())
            result[section].assign(ranks.begin(), ranks.end());
    return result;
}

std::unique_ptr<CQBNFile> ExtractRecords(const CQBNFile& quest, const TRecordSelection& selection) {
    auto records = std::make_unique<CQBNFile>(nullptr);
    for (const auto& [number, ranks] : selection) {
        if (ranks.empty())
            continue;
        const CQBNBaseSection& section = *quest.Section(number);
        // Records of a section all have this size, so a rank converts straight to an offset: at 12
        // bytes a record, rank 2 takes bytes 24 to 35.
        const std::size_t size = static_cast<std::size_t>(section.RecordSize());
        // One walk of the section, however many records are taken.
        const std::vector<std::uint8_t> all = section.RecordBytes(0, section.Count());
        std::vector<std::uint8_t> bytes;
        bytes.reserve(size * ranks.size());
        for (std::uint32_t rank : ranks) {
            // Checked before the iterator is formed, since an offset past the end of the bytes
            // would be undefined behaviour.
            if (rank >= section.Count())
                throw Exception("CList: Rank does not fit Size.");
            const auto at = all.begin() + static_cast<std::ptrdiff_t>(rank * size);
            bytes.insert(bytes.end(), at, at + static_cast<std::ptrdiff_t>(size));
        }
        // Replacing 0 records at rank 0 is a plain insertion into the still empty section.
        records->Section(number)->ReplaceRecords(0, 0, bytes);
    }
    return records;
}

std::uint32_t RecordCount(const CQBNFile& quest) {
    std::uint32_t count = 0;
    for (std::uint32_t section : PageSections)
        count += quest.Section(section)->Count();
    return count;
}

std::uint32_t AddressedBytes(const CQBNFile& quest) {
    std::uint32_t bytes = CQBNFile::HeaderSize;
    for (std::uint32_t section = 1; section <= 10; ++section)
        bytes += static_cast<std::uint32_t>(quest.Section(section)->ByteSize());
    return bytes;
}

std::uint32_t PasteRecords(CQBNFile& target, const CQBNFile& records, std::uint32_t shownSection,
                           const std::string& caption, const TPastePlaces& places) {
    const std::uint32_t count = RecordCount(records);
    if (count == 0)
        return 0;
    // Each quest's total includes a header but the result has only one, so one is taken off. The
    // sum is 64-bit so that it cannot wrap round and slip under the limit.
    const std::uint64_t grown =
        std::uint64_t{AddressedBytes(target)} + AddressedBytes(records) - CQBNFile::HeaderSize;
    if (grown > 0xFFFF)
        throw ERecordTransfer("Pasting " + std::to_string(count) +
                              " records would make the quest " + std::to_string(grown) +
                              " bytes long; a quest file holds at most 65535.");

    // The copies are made and renumbered apart from both quests, so a refusal
    // leaves the target as it was.
    CQBNFile copies(nullptr);
    for (std::uint32_t section : PageSections) {
        const CQBNBaseSection& from = *records.Section(section);
        if (from.Count() != 0)
            copies.Section(section)->ReplaceRecords(0, 0, from.RecordBytes(0, from.Count()));
    }

    // Section, then old Index to new; the first copy with an Index is the one
    // references to it follow.
    std::map<std::uint32_t, std::unordered_map<std::uint32_t, std::uint32_t>> moved;
    // Codes are not in this list: they have no Index, so their copies are never renumbered, only
    // rewired further down.
    for (std::uint32_t section : ReferableSections) {
        CQBNBaseSection& pasted = *copies.Section(section);
        if (pasted.Count() == 0)
            continue;
        const std::uint32_t max = IndexMax(section);
        std::vector<std::uint32_t> used = IndexesOf(*target.Section(section));
        std::vector<bool> taken(std::size_t{max} + 1, false);
        std::optional<std::uint32_t> highest;
        for (std::uint32_t index : used) {
            taken[index] = true;
            highest = std::max(highest.value_or(0), index);
        }
        auto& renumbered = moved[section];
        // With 1, 2 and 5 in the target and copies 2, 3 and 6, copy 2 is taken and becomes 6, copy
        // 3 stays, and copy 6 now collides with the first copy and becomes 7.
        for (CQBNBaseRecord* record : pasted) {
            const std::uint32_t old = CQuestReferences::IndexOf(*record).value_or(0);
            std::uint32_t index = old;
            // A taken Index means at least one has been seen, so highest holds a value whenever it
            // is dereferenced below.
            if (taken[index]) {
                // FreeIndex's rule, one above the highest kept at hand: the
                // search of every Index is only for a full range.
                index = *highest < max ? *highest + 1 : CQBNBaseSection::FreeIndex(used, max);
                // An Index that is still taken after the search is treated as a full range. Only
                // the copies have been altered by then.
                if (taken[index])
                    throw ERecordTransfer(std::string("No free Index is left among the ") +
                                          PluralOf(section) + ".");
                SetIndex(section, *record, index);
            }
            taken[index] = true;
            highest = std::max(highest.value_or(0), index);
            used.push_back(index);
            // Copies that kept their Index are entered too. If two copies have Index 4 and the
            // first keeps it, the entry 4 to 4 stops the second, renumbered one from drawing the
            // references to itself.
            renumbered.try_emplace(old, index);
        }
    }
    for (CQBNBaseRecord* record : *copies.Section(CodeSection)) {
        auto* code = dynamic_cast<CQBNMsgRecord*>(record);
        if (!code)
            continue;
        for (int k = 0; k < MeaningfulSubRecords(*code); ++k) {
            CQBNSubRecord& sub = code->SubRecords[k];
            const std::uint32_t section = CQuestReferences::SectionOfWord(sub.SectNumber);
            const auto renumbered = moved.find(section);
            if (section == 0 || sub.SectIndex == CQuestReferences::NoIndex ||
                renumbered == moved.end())
                continue;
            // Each sub-record is looked up once, by its old Index. With 2 moved to 6 and 6 moved
            // to 7, a reference to 2 ends at 6 and is not carried on to 7.
            const auto to = renumbered->second.find(sub.SectIndex);
            if (to != renumbered->second.end() && to->second != sub.SectIndex)
                Rewire(sub, sub.SectIndex, to->second);
        }
    }

    // Opened only after the last refusal, so a refused paste leaves no operation behind.
    TOperationScope operation(target.Changes(), CommandOn(shownSection, caption));
    std::set<std::uint32_t> changed;
    for (std::uint32_t number : PageSections) {
        const CQBNBaseSection& pasted = *copies.Section(number);
        if (pasted.Count() == 0)
            continue;
        CQBNBaseSection& section = *target.Section(number);
        const auto place = places.find(number);
        const std::int64_t wanted = place != places.end() ? place->second : section.Current;
        // A current line of -1 gives place 0, and place 9 in a section of 4 records gives 4, which
        // appends. The 64-bit type holds both the signed line and the unsigned place.
        const auto at = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(wanted, 0, std::int64_t{section.Count()}));
        section.ReplaceRecords(at, 0, pasted.RecordBytes(0, pasted.Count()));
        section.Current = static_cast<std::int32_t>(at);
        changed.insert(number);
    }
    // Called after the loop, so no page is shown again while some sections still lack their
    // copies.
    ShowPages(target, changed, shownSection);
    operation.Done();
    return count;
}

void RenumberRecord(CQBNFile& quest, std::uint32_t section, std::uint32_t rank,
                    std::uint32_t newIndex, const std::string& caption) {
    const int width = IndexWidth(section);
    if (width == 0)
        throw ERecordTransfer(std::string("The ") + PluralOf(section) + " have no Index.");
    // The value is printed at its full 32 bits, since one that is refused may be wider than the
    // field.
    if (newIndex > IndexMax(section))
        throw ERecordTransfer("Index " + HexIndex(newIndex, 4) + " does not fit the " +
                              std::to_string(width * 8) + "-bit Index of the " + PluralOf(section) +
                              ".");
    CQBNBaseSection& records = *quest.Section(section);
    if (rank >= records.Count())
        throw Exception("CList: Rank does not fit Size.");
    const CQuestReferences references(quest);
    const std::uint32_t old = CQuestReferences::IndexOf(*records.Get(rank + 1)).value_or(0);
    // Has to precede the search for holders, which would otherwise find this very record and
    // refuse the call.
    if (old == newIndex)
        return;
    const auto holders = references.RanksWithIndex(section, newIndex);
    if (!holders.empty())
        throw ERecordTransfer("Index " + HexIndex(newIndex, width) + " is already used by " +
                              SectionKind(section)->Singular + " " +
                              std::to_string(holders.front()) + ".");

    // Only references that name this record alone follow it: one shared with
    // another record of the same Index stays with that one.
    std::vector<std::pair<std::uint32_t, std::vector<int>>> codes;
    for (const CQuestReferences::TReferrer& from : references.References(section, rank + 1)) {
        if (references.Target(from.CodeRank, from.Sub).Kind != CQuestReferences::TKind::Found)
            continue;
        // Neighbouring referrers from one Code record share an entry, so that record is rewritten
        // once: (3, 1), (3, 4), (8, 2) become 3 with subs 1 and 4, and 8 with sub 2.
        if (codes.empty() || codes.back().first != from.CodeRank)
            codes.push_back({from.CodeRank, {}});
        codes.back().second.push_back(from.Sub);
    }

    std::vector<std::uint8_t> bytes = records.RecordBytes(rank, 1);
    // The Index is changed in a temporary record and written back to the bytes. The quest's own
    // record stays untouched until ReplaceRecords runs inside the operation.
    VisitKind(section, [&](auto kind) {
        using R = typename decltype(kind)::type;
        R record(nullptr);
        RecordFromBytes(record, bytes.data());
        SetIndex(section, record, newIndex);
        RecordToBytes(record, bytes.data());
    });

    TOperationScope operation(quest.Changes(), CommandOn(section, caption));
    records.ReplaceRecords(rank, 1, bytes);
    CQBNBaseSection& codeSection = *quest.Section(CodeSection);
    // The ranks collected earlier still hold, because each replacement puts one record in the
    // place of one. The references had to be collected before the Index changed, while the
    // sub-records still matched it.
    for (const auto& [codeRank, subs] : codes) {
        std::vector<std::uint8_t> code = codeSection.RecordBytes(codeRank - 1, 1);
        CQBNMsgRecord record(nullptr);
        RecordFromBytes(record, code.data());
        for (int sub : subs)
            Rewire(record.SubRecords[sub - 1], old, newIndex);
        RecordToBytes(record, code.data());
        codeSection.ReplaceRecords(codeRank - 1, 1, code);
    }
    std::set<std::uint32_t> changed{section};
    if (!codes.empty())
        changed.insert(CodeSection);
    ShowPages(quest, changed, section);
    operation.Done();
}
