/*
 * Compares two quests and turns each difference found into a line of text. DiffQuests appends to
 * one vector: header values first, then the record sections in the order ForEachRecordSection
 * visits them, then the symbol table. For a section, DiffSection first pairs the records of A and
 * B, then collects entries keyed by their place in B and sorts them before they are appended.
 * Record lists hold pointers into the two quests, which must stay unmodified while the comparison
 * runs. DifferenceLine needs neither quest: it works from the finished TQuestDifference alone.
 */
#include "QuestDiff.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "HexText.h"
#include "QuestSections.h"
#include "RecordFields.h"
#include "TCodeList.h"
#include "THashList.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>

std::optional<std::string> CodeTypeName(const TCodeList& codes, std::uint32_t number) {
    // The first type with the number wins if the list holds it twice.
    for (const TCodeRecordType* type : codes.Items())
        if (type->Number == number) {
            // The trimming works on a copy, so the list keeps its blanks. A name of blanks alone
            // comes back as an empty string, which differs from nullopt: the type exists but has
            // no visible name.
            std::string name = type->Name;
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            return name;
        }
    return std::nullopt;
}

namespace {

using TKind = TQuestDifference::TKind;

// Gives the matching code typed access by position. The pointers are borrowed from the section, so
// the result must not outlive it.
template <class R> std::vector<const R*> RecordsOf(const CQBNBaseSection& section) {
    std::vector<const R*> records;
    records.reserve(section.Count());
    for (const CQBNBaseRecord* record : section)
        records.push_back(&RecordOf<const R>(record));
    return records;
}

// Reference data that names values, and how each field's value is named.
struct TNames {
    // References only: both lists must outlive this object.
    const THashList& Hashes;
    const TCodeList& Codes;

    // An empty result means "no name"; Named then prints the value without brackets.
    std::string Of(TFieldLookup lookup, std::uint32_t value) const {
        if (lookup == TFieldLookup::Hash) {
            // Lookup reports a missing hash with the text "(Unknown)", which must become empty
            // here or it would be printed as if it were a name.
            std::string name = Hashes.Lookup(value);
            return name == "(Unknown)" ? std::string() : name;
        }
        if (lookup == TFieldLookup::CodeType)
            return CodeTypeName(Codes, value).value_or(std::string());
        return {};
    }
};

// Whether two records of a layout hold the same bytes: the layout covers
// every byte of the record.
template <class R, std::size_t N>
bool SameRecord(const R& a, const R& b, const TLayout<R, N>& fields) {
    for (const auto& field : fields) {
        if (!field.IsSubRecords()) {
            if (field.Get(a) != field.Get(b))
                return false;
            continue;
        }
        const auto subsA = field.SubRecords(a);
        const auto subsB = field.SubRecords(b);
        // The bound comes from subsA alone, so both records must give the same number of
        // sub-records.
        for (std::size_t k = 0; k < subsA.size(); ++k)
            if (!SameRecord(subsA[k], subsB[k], SubRecordFields))
                return false;
    }
    return true;
}

// Adds one Changed difference per field that differs, under prefix.
template <class R, std::size_t N>
void ChangedFields(const R& a, const R& b, const TLayout<R, N>& fields, const std::string& prefix,
                   const TNames& names, const TQuestDifference& base,
                   std::vector<TQuestDifference>& out) {
    // Walks the layout in order, so a record's lines come out in field order. Sub-records recurse
    // with a longer prefix, counted from 0: a change in the second one is named "SubRecords[1]."
    // plus its field.
    for (const auto& field : fields) {
        if (field.IsSubRecords()) {
            const auto subsA = field.SubRecords(a);
            const auto subsB = field.SubRecords(b);
            for (std::size_t k = 0; k < subsA.size(); ++k)
                ChangedFields(subsA[k], subsB[k], SubRecordFields,
                              prefix + field.Name + '[' + std::to_string(k) + "].", names, base,
                              out);
            continue;
        }
        const std::uint32_t oldValue = field.Get(a);
        const std::uint32_t newValue = field.Get(b);
        if (oldValue == newValue)
            continue;
        // The copy brings along the section, kind, ranks and list line the caller has set; only
        // what belongs to this field is filled in below.
        TQuestDifference difference = base;
        difference.Field = prefix + field.Name;
        difference.Old = HexText(oldValue, field.Width());
        difference.New = HexText(newValue, field.Width());
        difference.OldName = names.Of(field.Lookup, oldValue);
        difference.NewName = names.Of(field.Lookup, newValue);
        out.push_back(std::move(difference));
    }
}

// The pairs (rank in A, rank in B), 0-based, of the records matched by Index:
// the n-th record of an Index in A with the n-th of that Index in B.
template <class R>
std::vector<std::pair<std::size_t, std::size_t>> MatchByIndex(const std::vector<const R*>& a,
                                                              const std::vector<const R*>& b) {
    // Positions in B for each Index, ascending because j rises.
    std::map<std::uint32_t, std::vector<std::size_t>> inB;
    for (std::size_t j = 0; j < b.size(); ++j)
        inB[b[j]->Index].push_back(j);
    // How many of B's records of each Index are taken already. With Index 7 at positions 0, 2 and
    // 5 in A and at 1 and 4 in B, the pairs are (0,1) and (2,4), and position 5 of A stays
    // unmatched.
    std::map<std::uint32_t, std::size_t> used;
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto found = inB.find(a[i]->Index);
        if (found == inB.end())
            continue;
        // Must be a reference: the increment below has to reach the map. A first use starts at 0.
        std::size_t& next = used[a[i]->Index];
        if (next < found->second.size())
            matches.emplace_back(i, found->second[next++]);
    }
    // Sorted by position in A only; the positions in B can go down where B holds the records in
    // another order.
    return matches;
}

// The pairs of a longest common subsequence of equal records, in order.
// Common ends are taken off first, so the usual case (a few records edited)
// needs a table of the middle only; a quest holds at most a few hundred Code
// records, so the table stays small.
template <class R, std::size_t N>
std::vector<std::pair<std::size_t, std::size_t>> MatchBySequence(const std::vector<const R*>& a,
                                                                 const std::vector<const R*>& b,
                                                                 const TLayout<R, N>& fields) {
    const auto same = [&](std::size_t i, std::size_t j) {
        return SameRecord(*a[i], *b[j], fields);
    };
    std::size_t front = 0;
    while (front < a.size() && front < b.size() && same(front, front))
        ++front;
    std::size_t back = 0;
    // Taking front off both bounds keeps a record from being matched at both ends. For A = X X and
    // B = X, front is 1 and nothing of B is left, so back stays 0.
    while (back < a.size() - front && back < b.size() - front &&
           same(a.size() - 1 - back, b.size() - 1 - back))
        ++back;

    std::vector<std::pair<std::size_t, std::size_t>> matches;
    for (std::size_t k = 0; k < front; ++k)
        matches.emplace_back(k, k);

    const std::size_t n = a.size() - front - back;
    const std::size_t m = b.size() - front - back;
    if (n > 0 && m > 0) {
        // lengths[i][j]: the longest common subsequence of the middles from
        // i and j on.
        std::vector<std::uint32_t> lengths((n + 1) * (m + 1), 0);
        // The table is flat, with rows of m + 1 cells. The extra last row and column stay 0,
        // standing for an exhausted side.
        const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
            return lengths[i * (m + 1) + j];
        };
        // Runs backwards because each cell reads the ones below and to the right. The test i-- > 0
        // lets an unsigned index reach 0 without wrapping inside the body.
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                at(i, j) = same(front + i, front + j) ? at(i + 1, j + 1) + 1
                                                      : std::max(at(i + 1, j), at(i, j + 1));
        // Follows the table forwards, stepping over the record whose loss keeps the longer
        // remainder. On a tie A's record is skipped: for A = P Q and B = Q P both remainders are
        // 1, so Q is matched, and P is reported as removed and inserted.
        std::size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (same(front + i, front + j)) {
                matches.emplace_back(front + i, front + j);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    // Counts down so that the pairs of the common end also come in rising order, which
    // DiffSection's runs depend on.
    for (std::size_t k = back; k > 0; --k)
        matches.emplace_back(a.size() - k, b.size() - k);
    return matches;
}

// Ranks count from 1 because 0 means "no such record" in TQuestDifference.
std::uint32_t Rank(std::size_t position) {
    return static_cast<std::uint32_t>(position + 1);
}

// The differences of one record section, in the order its records interleave.
template <class TSection>
void DiffSection(const TSection& section, const CQBNFile& questA, const CQBNFile& questB,
                 const TNames& names, std::vector<TQuestDifference>& out) {
    using R = typename TSection::Record;
    const std::vector<const R*> a = RecordsOf<R>(*questA.Section(section.Number));
    const std::vector<const R*> b = RecordsOf<R>(*questB.Section(section.Number));

    std::vector<std::pair<std::size_t, std::size_t>> matches;
    // Decided at compile time by whether the record type has a member called Index. Adding or
    // renaming such a member changes how the whole section is matched.
    constexpr bool byIndex = requires(const R& record) {
        record.Index;
    };
    if constexpr (byIndex)
        matches = MatchByIndex(a, b);
    else
        matches = MatchBySequence(a, b, section.Fields);

    TQuestDifference base;
    base.Section = section.Number;

    // Each entry keyed by where it stands among B's records, so that removed
    // records come right after the record of B that follows their
    // predecessor's match.
    struct TEntry {
        std::size_t AfterB; // 2 * rank in B, or 2 * (matched rank before) + 1
        std::size_t RankA;
        std::vector<TQuestDifference> Lines;
    };
    std::vector<TEntry> entries;

    // Can be called for any pair: if no field differs, Lines stays empty and no entry is added.
    const auto changed = [&](std::size_t i, std::size_t j) {
        TQuestDifference line = base;
        line.Kind = TKind::Changed;
        line.RankA = Rank(i);
        line.RankB = Rank(j);
        line.Record = b[j]->ListText();
        TEntry entry{2 * (j + 1), i + 1, {}};
        ChangedFields(*a[i], *b[j], section.Fields, "", names, line, entry.Lines);
        if (!entry.Lines.empty())
            entries.push_back(std::move(entry));
    };
    const auto inserted = [&](std::size_t j) {
        TQuestDifference line = base;
        line.Kind = TKind::Inserted;
        line.RankB = Rank(j);
        line.Record = b[j]->ListText();
        entries.push_back({2 * (j + 1), 0, {line}});
    };
    // afterB is a 1-based rank in B, or 0 when nothing precedes the record. That gives key 1,
    // ahead of B's first record with key 2.
    const auto removed = [&](std::size_t i, std::size_t afterB) {
        TQuestDifference line = base;
        line.Kind = TKind::Removed;
        line.RankA = Rank(i);
        line.Record = a[i]->ListText();
        entries.push_back({2 * afterB + 1, i + 1, {line}});
    };

    if constexpr (byIndex) {
        // SIZE_MAX marks a record of A without a partner.
        std::vector<std::size_t> partnerOfA(a.size(), SIZE_MAX);
        std::vector<bool> matchedB(b.size(), false);
        for (const auto& [i, j] : matches) {
            partnerOfA[i] = j;
            matchedB[j] = true;
        }
        std::size_t lastB = 0; // rank in B of the latest match seen, 0 for none
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (partnerOfA[i] == SIZE_MAX) {
                removed(i, lastB);
                continue;
            }
            // Moves on even when the pair turns out to be identical, since a later removed record
            // is placed after this one. With Index 5, 6, 7 in A and 5, 7, 8 in B, record 6 gets
            // key 3, between B's first (2) and second (4).
            lastB = partnerOfA[i] + 1;
            changed(i, partnerOfA[i]);
        }
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!matchedB[j])
                inserted(j);
    } else {
        // Runs of unmatched records between matches: paired in order as
        // changed records, the rest inserted or removed.
        std::size_t i = 0, j = 0;
        // Handles the records from i and j up to the given ends, moving both cursors. At most one
        // of the last two loops has work: three records of A against one of B give one changed
        // pair and two removed.
        const auto run = [&](std::size_t endA, std::size_t endB) {
            while (i < endA && j < endB)
                changed(i++, j++);
            // By now j has reached endB, so it equals the rank of the last B record passed.
            while (i < endA)
                removed(i++, j);
            while (j < endB)
                inserted(j++);
        };
        for (const auto& [matchA, matchB] : matches) {
            run(matchA, matchB);
            // A matched pair is equal in every field, so it is stepped over without a call to
            // changed.
            ++i;
            ++j;
        }
        // The records after the last match, or the entire lists when there is none.
        run(a.size(), b.size());
    }

    // Needed because the Index branch adds all inserted records last. Keys of B's own records are
    // even and unique; only removed records can share a key, and RankA keeps those in A's order.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& x, const TEntry& y) {
        return x.AfterB != y.AfterB ? x.AfterB < y.AfterB : x.RankA < y.RankA;
    });
    for (TEntry& entry : entries)
        for (TQuestDifference& line : entry.Lines)
            out.push_back(std::move(line));
}

void DiffHeader(const CQBNFile& a, const CQBNFile& b, std::vector<TQuestDifference>& out) {
    // Section, ranks and Record keep their defaults, as a header value belongs to no record.
    const auto value = [&](std::string field, std::uint32_t oldValue, std::uint32_t newValue,
                           int width) {
        if (oldValue == newValue)
            return;
        TQuestDifference line;
        line.Kind = TKind::Header;
        line.Field = std::move(field);
        line.Old = HexText(oldValue, width);
        line.New = HexText(newValue, width);
        out.push_back(std::move(line));
    };
    value("SymbolTableFlag", a.SymbolTableFlag, b.SymbolTableFlag, 1);
    // Names count from 1 while the arrays count from 0: SectSize[3] is reported as "Counts[4]".
    for (int k = 0; k < 10; ++k)
        value("Counts[" + std::to_string(k + 1) + ']', a.SectSize[k], b.SectSize[k], 2);
    for (int k = 0; k < 11; ++k)
        value("Offsets[" + std::to_string(k + 1) + ']', a.SectOffset[k], b.SectOffset[k], 2);
}

std::string Named(const std::string& value, const std::string& name) {
    return name.empty() ? value : value + " [" + name + ']';
}

// "5 byte(s) 0102030405", or "0 byte(s)" alone.
std::string CountedBytes(const std::string& count, const std::string& bytes) {
    return bytes.empty() ? count : count + ' ' + bytes;
}

std::string RankText(std::uint32_t rank) {
    return rank ? std::to_string(rank) : std::string("-");
}

} // namespace

std::vector<TQuestDifference> DiffQuests(const CQBNFile& a, const CQBNFile& b,
                                         const THashList& hashes, const TCodeList& codes) {
    std::vector<TQuestDifference> out;
    DiffHeader(a, b, out);
    const TNames names{hashes, codes};
    // The lambda is generic because each section has its own record type, so DiffSection is
    // instantiated for each.
    ForEachRecordSection([&](const auto& section) { DiffSection(section, a, b, names, out); });
    if (a.SymbolTable != b.SymbolTable) {
        TQuestDifference line;
        line.Kind = TKind::SymbolTable;
        line.Field = "SymbolTable";
        line.Old = HexBytes(a.SymbolTable);
        line.New = HexBytes(b.SymbolTable);
        // For this kind the name fields carry the sizes, which DifferenceLine prints ahead of the
        // bytes.
        line.OldName = std::to_string(a.SymbolTable.size()) + " byte(s)";
        line.NewName = std::to_string(b.SymbolTable.size()) + " byte(s)";
        out.push_back(std::move(line));
    }
    return out;
}

std::string DifferenceLine(const TQuestDifference& difference) {
    // The kinds without a record return here; the others go on to share the prefix of section name
    // and ranks.
    switch (difference.Kind) {
    case TKind::Header:
        return "Header: " + difference.Field + ' ' + difference.Old + " -> " + difference.New;
    case TKind::SymbolTable:
        return "SymbolTable: " + CountedBytes(difference.OldName, difference.Old) + " -> " +
               CountedBytes(difference.NewName, difference.New);
    default:
        break;
    }
    std::string line = SectionName(difference.Section) + ' ' + RankText(difference.RankA) + '/' +
                       RankText(difference.RankB) + ": ";
    switch (difference.Kind) {
    case TKind::Inserted:
        return line + "inserted " + difference.Record;
    case TKind::Removed:
        return line + "removed " + difference.Record;
    default:
        return line + "changed " + difference.Record + ": " + difference.Field + ' ' +
               Named(difference.Old, difference.OldName) + " -> " +
               Named(difference.New, difference.NewName);
    }
}
