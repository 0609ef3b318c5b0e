#include "CQuestReferences.h"

#include "CQBNFile.h"
#include "CQBNSubRecord.h"
#include "QuestSections.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

const CQuestReferences::TTarget UnusedTarget{};

} // namespace

std::uint32_t CQuestReferences::SectionOfWord(std::uint32_t sectNumber) {
    if (sectNumber == ConstantSectNumber)
        return 0;
    const TSectionKind* kind = SectionOfSubRecordCode((sectNumber >> 8) & 0xFF);
    return kind ? kind->Number : 0;
}

namespace {

// The record as kind R, or null. The kinds are never derived from, so the
// exact type decides; a failed dynamic_cast costs more than reading the record.
template <class R> const R* As(const CQBNBaseRecord& record) {
    return typeid(record) == typeid(R) ? static_cast<const R*>(&record) : nullptr;
}

// The record kind of the referable section at slot I.
template <std::size_t I>
using TReferableRecord = typename TSectionRecord<ReferableSections[I]>::Type;

template <class TVisit, std::size_t... I>
std::optional<std::uint32_t> VisitReferable(const CQBNBaseRecord& record, TVisit& visit,
                                            std::index_sequence<I...>) {
    std::optional<std::uint32_t> result;
    (void)((As<TReferableRecord<I>>(record)
                ? (result = visit(*As<TReferableRecord<I>>(record)), true)
                : false) ||
           ...);
    return result;
}

// Calls visit with the record as its own kind, when it is one of the kinds a
// sub-record can name (each with an Index and a Hash); returns what visit
// returns, or nothing.
template <class TVisit>
std::optional<std::uint32_t> VisitRecord(const CQBNBaseRecord& record, TVisit&& visit) {
    return VisitReferable(record, visit, std::make_index_sequence<ReferableSections.size()>{});
}

// Takes the records of a section whose records are all of kind R, the usual
// case, and their Index values in one pass; a record of another kind is
// looked at alone, and one without an Index gets NoIndex.
template <class R>
void CollectIndexes(const CQBNBaseSection& records, std::vector<const CQBNBaseRecord*>& all,
                    std::vector<std::uint32_t>& indexes) {
    all.resize(records.Count());
    indexes.resize(records.Count());
    std::size_t r = 0;
    for (const CQBNBaseRecord* record : records) {
        all[r] = record;
        if constexpr (requires(const R& typed) { typed.Index; }) {
            if (auto* typed = As<R>(*record)) {
                indexes[r++] = typed->Index;
                continue;
            }
        }
        indexes[r++] = CQuestReferences::IndexOf(*record).value_or(CQuestReferences::NoIndex);
    }
}

} // namespace

std::optional<std::uint32_t> CQuestReferences::IndexOf(const CQBNBaseRecord& record) {
    return VisitRecord(record, [](const auto& r) { return std::uint32_t{r.Index}; });
}

std::optional<std::uint32_t> CQuestReferences::HashOf(const CQBNBaseRecord& record) {
    return VisitRecord(record, [](const auto& r) { return std::uint32_t{r.Hash}; });
}

std::string CQuestReferences::TargetNote(const TTarget& target) {
    switch (target.Kind) {
    case TKind::Missing:
        return "(no such record)";
    case TKind::Ambiguous:
        return "(" + std::to_string(target.Matches) + " records with this index)";
    case TKind::StartUp:
        return "(quest start-up)";
    case TKind::NoRecord:
        return "(no record)";
    case TKind::BadKind:
        return "(unknown section)";
    default:
        return {};
    }
}

void CQuestReferences::Rebuild(const CQBNFile& quest) {
    for (int i = 0; i < Referable; ++i) {
        TSection& section = FSections[i];
        // Cleared, not replaced: a window rebuilds after every change, and the
        // vectors keep their room.
        section.Records.clear();
        section.Indexes.clear();
        section.Number = ReferableSections[i];
        const CQBNBaseSection& records = *quest.Section(section.Number);
        VisitKind(section.Number, [&](auto kind) {
            CollectIndexes<typename decltype(kind)::type>(records, section.Records,
                                                          section.Indexes);
        });
        // Index fields are at most 16 bits wide, so a counting sort by Index
        // gives every Index its run of ranks, found in one step by Start. A
        // section of few records with high indexes would spend most of that
        // on the empty runs: its ranks are sorted by Index instead, and a
        // lookup searches them.
        std::uint32_t top = 0;
        std::size_t indexed = 0;
        for (std::uint32_t index : section.Indexes)
            if (index != NoIndex) {
                top = std::max(top, index + 1);
                ++indexed;
            }
        section.Start.clear();
        section.Sorted.clear();
        section.Shared.clear();
        if (top > 8 * indexed + 1024 && top <= 0x10000) {
            // Two stable counting sorts, by the low byte of the Index and then
            // by the high one, of the ranks in ascending order: by Index, then
            // rank, in time linear in the records.
            // Both byte counts are taken while the keys are made.
            FKeys.resize(indexed);
            std::size_t counts[2][257] = {};
            std::size_t k = 0;
            for (std::size_t r = 0; r < section.Indexes.size(); ++r) {
                const std::uint32_t index = section.Indexes[r];
                if (index == NoIndex)
                    continue;
                FKeys[k++] = std::uint64_t{index} << 32 | (r + 1);
                ++counts[0][(index & 0xFF) + 1];
                ++counts[1][((index >> 8) & 0xFF) + 1];
            }
            FSpare.resize(FKeys.size());
            for (int pass = 0; pass < 2; ++pass) {
                const int shift = 32 + 8 * pass;
                std::size_t* const count = counts[pass];
                for (int b = 1; b <= 256; ++b)
                    count[b] += count[b - 1];
                for (std::uint64_t key : FKeys)
                    FSpare[count[(key >> shift) & 0xFF]++] = key;
                FKeys.swap(FSpare);
            }
            section.Ranks.resize(FKeys.size());
            section.Sorted.resize(FKeys.size());
            for (std::size_t i = 0; i < FKeys.size(); ++i) {
                section.Ranks[i] = static_cast<std::uint32_t>(FKeys[i]);
                section.Sorted[i] = static_cast<std::uint32_t>(FKeys[i] >> 32);
            }
            continue;
        }
        section.Start.assign(std::size_t{top} + 1, 0);
        for (std::uint32_t index : section.Indexes)
            if (index != NoIndex)
                ++section.Start[index + 1];
        // The shared indexes come out ascending as the counts are summed.
        for (std::size_t v = 1; v < section.Start.size(); ++v) {
            if (section.Start[v] > 1)
                section.Shared.push_back(static_cast<std::uint32_t>(v - 1));
            section.Start[v] += section.Start[v - 1];
        }
        section.Ranks.resize(section.Start.back());
        FCursor.assign(section.Start.begin(), section.Start.end() - 1);
        for (std::size_t r = 0; r < section.Indexes.size(); ++r)
            if (section.Indexes[r] != NoIndex)
                section.Ranks[FCursor[section.Indexes[r]]++] = static_cast<std::uint32_t>(r + 1);
    }

    FCodes.clear();
    FTargets.clear();
    const CQBNBaseSection& codes = *quest.Section(CodeSection);
    FCodes.reserve(codes.Count());
    FTargets.reserve(std::size_t{codes.Count()} * CQBNMsgRecord::MaxSubRecords);
    // Every (place referred to, referrer), gathered to be counted per record.
    struct TLink {
        int Slot;
        std::uint32_t Rank;
        TReferrer From;
    };
    std::vector<TLink> links;
    for (const CQBNBaseRecord* record : codes) {
        const auto* code = As<CQBNMsgRecord>(*record);
        FCodes.push_back(code);
        const std::uint32_t codeRank = static_cast<std::uint32_t>(FCodes.size());
        const int used = code ? std::min<int>(code->SubCount, CQBNMsgRecord::MaxSubRecords) : 0;
        for (int k = 0; k < CQBNMsgRecord::MaxSubRecords; ++k) {
            if (k >= used) {
                FTargets.push_back(UnusedTarget);
                continue;
            }
            const CQBNSubRecord& sub = code->SubRecords[k];
            const TTarget target = Resolve(sub.SectNumber, sub.SectIndex);
            FTargets.push_back(target);
            if (!target.IsReference())
                continue;
            const int slot = ReferableSlot(target.Section);
            if (target.Kind == TKind::Found)
                links.push_back({slot, target.Place.Rank, {codeRank, k + 1}});
            else
                for (std::uint32_t rank : RanksWithIndex(target.Section, target.Index))
                    links.push_back({slot, rank, {codeRank, k + 1}});
        }
    }

    // Counting sort into each section's per-record ranges keeps the referrers
    // in Code rank order, the order they were found in.
    for (int i = 0; i < Referable; ++i)
        FSections[i].First.assign(FSections[i].Records.size() + 1, 0);
    for (const TLink& link : links)
        ++FSections[link.Slot].First[link.Rank];
    for (TSection& section : FSections) {
        for (std::size_t r = 1; r < section.First.size(); ++r)
            section.First[r] += section.First[r - 1];
        section.Referrers.resize(section.First.back());
    }
    std::vector<std::uint32_t> fill[Referable];
    for (int i = 0; i < Referable; ++i)
        fill[i].assign(FSections[i].First.begin(), FSections[i].First.end() - 1);
    for (const TLink& link : links)
        FSections[link.Slot].Referrers[fill[link.Slot][link.Rank - 1]++] = link.From;
}

CQuestReferences::TTarget CQuestReferences::Resolve(std::uint32_t sectNumber,
                                                    std::uint32_t sectIndex) const {
    TTarget target;
    target.Index = sectIndex;
    if (sectNumber == ConstantSectNumber) {
        target.Kind = TKind::Constant;
        return target;
    }
    target.Section = SectionOfWord(sectNumber);
    if (target.Section == 0) {
        target.Kind = TKind::BadKind;
        return target;
    }
    if (sectIndex == NoIndex) {
        target.Kind = target.Section == 10 ? TKind::StartUp : TKind::NoRecord;
        return target;
    }
    const std::span<const std::uint32_t> ranks = RanksWithIndex(target.Section, sectIndex);
    target.Matches = static_cast<std::uint32_t>(ranks.size());
    if (ranks.empty()) {
        target.Kind = TKind::Missing;
        return target;
    }
    target.Kind = ranks.size() == 1 ? TKind::Found : TKind::Ambiguous;
    target.Place = {target.Section, ranks.front()};
    target.Record = Record(target.Section, ranks.front());
    return target;
}

const CQuestReferences::TSection* CQuestReferences::SectionData(std::uint32_t section) const {
    const int slot = ReferableSlot(section);
    return slot < 0 ? nullptr : &FSections[slot];
}

const CQBNMsgRecord* CQuestReferences::CodeRecord(std::uint32_t codeRank) const {
    return codeRank >= 1 && codeRank <= FCodes.size() ? FCodes[codeRank - 1] : nullptr;
}

const CQuestReferences::TTarget& CQuestReferences::Target(std::uint32_t codeRank, int sub) const {
    if (codeRank < 1 || codeRank > FCodes.size() || sub < 1 || sub > CQBNMsgRecord::MaxSubRecords)
        return UnusedTarget;
    return FTargets[(codeRank - 1) * CQBNMsgRecord::MaxSubRecords +
                    static_cast<std::uint32_t>(sub - 1)];
}

std::span<const CQuestReferences::TReferrer>
CQuestReferences::References(std::uint32_t section, std::uint32_t rank) const {
    const TSection* data = SectionData(section);
    if (!data || rank < 1 || rank >= data->First.size())
        return {};
    return std::span<const TReferrer>(data->Referrers)
        .subspan(data->First[rank - 1], data->First[rank] - data->First[rank - 1]);
}

std::vector<std::uint32_t> CQuestReferences::UsedBy(std::uint32_t section,
                                                    std::uint32_t rank) const {
    std::vector<std::uint32_t> codes;
    for (const TReferrer& from : References(section, rank))
        if (codes.empty() || codes.back() != from.CodeRank)
            codes.push_back(from.CodeRank);
    return codes;
}

const CQBNBaseRecord* CQuestReferences::Record(std::uint32_t section, std::uint32_t rank) const {
    const TSection* data = SectionData(section);
    if (!data || rank < 1 || rank > data->Records.size())
        return nullptr;
    return data->Records[rank - 1];
}

std::span<const CQBNBaseRecord* const> CQuestReferences::Records(std::uint32_t section) const {
    const TSection* data = SectionData(section);
    if (!data)
        return {};
    return data->Records;
}

std::span<const std::uint32_t> CQuestReferences::RanksWithIndex(std::uint32_t section,
                                                                std::uint32_t index) const {
    const TSection* data = SectionData(section);
    if (!data)
        return {};
    if (!data->Sorted.empty()) {
        const auto [first, last] =
            std::equal_range(data->Sorted.begin(), data->Sorted.end(), index);
        return std::span<const std::uint32_t>(data->Ranks)
            .subspan(static_cast<std::size_t>(first - data->Sorted.begin()),
                     static_cast<std::size_t>(last - first));
    }
    if (data->Start.size() < 2 || index > data->Start.size() - 2)
        return {};
    return std::span<const std::uint32_t>(data->Ranks)
        .subspan(data->Start[index], data->Start[index + 1] - data->Start[index]);
}

std::vector<CQuestReferences::TSharedIndex> CQuestReferences::SharedIndexes() const {
    std::vector<TSharedIndex> found;
    const auto add = [&](const TSection& section, std::uint32_t index, std::size_t first,
                         std::size_t last) {
        if (last - first > 1)
            found.push_back(
                {section.Number, index,
                 std::span<const std::uint32_t>(section.Ranks).subspan(first, last - first)});
    };
    for (const TSection& section : FSections) {
        if (!section.Sorted.empty()) {
            for (std::size_t first = 0, last; first < section.Sorted.size(); first = last) {
                last = first + 1;
                while (last < section.Sorted.size() &&
                       section.Sorted[last] == section.Sorted[first])
                    ++last;
                add(section, section.Sorted[first], first, last);
            }
            continue;
        }
        for (std::uint32_t index : section.Shared)
            add(section, index, section.Start[index], section.Start[index + 1]);
    }
    return found;
}

std::vector<CQuestReferences::TDuplicate> CQuestReferences::Duplicates() const {
    std::vector<TDuplicate> found;
    for (const TSharedIndex& shared : SharedIndexes())
        found.push_back({shared.Section, shared.Index,
                         std::vector<std::uint32_t>(shared.Ranks.begin(), shared.Ranks.end())});
    return found;
}
