#include "CQuestReferences.h"

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "CQBNSubRecord.h"

#include <algorithm>

namespace {

// The sections a sub-record can name, in section order.
constexpr std::uint32_t ReferableSections[] = {1, 4, 5, 7, 8, 10};

int SlotOf(std::uint32_t section) {
    for (int i = 0; i < 6; ++i)
        if (ReferableSections[i] == section)
            return i;
    return -1;
}

std::uint64_t Key(std::uint32_t index, std::uint32_t rank) {
    return (std::uint64_t{index} << 32) | rank;
}

const CQuestReferences::TTarget UnusedTarget{};

} // namespace

std::uint32_t CQuestReferences::SectionOfWord(std::uint32_t sectNumber) {
    if (sectNumber == ConstantSectNumber)
        return 0;
    const std::uint32_t section = ((sectNumber >> 8) & 0xFF) + 1;
    return SlotOf(section) >= 0 ? section : 0;
}

std::optional<std::uint32_t> CQuestReferences::IndexOf(const CQBNBaseRecord& record) {
    if (auto* r = dynamic_cast<const CQBNItemRecord*>(&record))
        return r->Index;
    if (auto* r = dynamic_cast<const CQBNCharRecord*>(&record))
        return r->Index;
    if (auto* r = dynamic_cast<const CQBNLocRecord*>(&record))
        return r->Index;
    if (auto* r = dynamic_cast<const CQBNLenRecord*>(&record))
        return r->Index;
    if (auto* r = dynamic_cast<const CQBNMobRecord*>(&record))
        return r->Index;
    if (auto* r = dynamic_cast<const CQBNFlagRecord*>(&record))
        return r->Index;
    return std::nullopt;
}

std::optional<std::uint32_t> CQuestReferences::HashOf(const CQBNBaseRecord& record) {
    if (auto* r = dynamic_cast<const CQBNItemRecord*>(&record))
        return r->Hash;
    if (auto* r = dynamic_cast<const CQBNCharRecord*>(&record))
        return r->Hash;
    if (auto* r = dynamic_cast<const CQBNLocRecord*>(&record))
        return r->Hash;
    if (auto* r = dynamic_cast<const CQBNLenRecord*>(&record))
        return r->Hash;
    if (auto* r = dynamic_cast<const CQBNMobRecord*>(&record))
        return r->Hash;
    if (auto* r = dynamic_cast<const CQBNFlagRecord*>(&record))
        return r->Hash;
    return std::nullopt;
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
        section = TSection{};
        section.Number = ReferableSections[i];
        const CQBNBaseSection& records = *quest.Section(section.Number);
        section.Records.reserve(records.Count());
        section.ByIndex.reserve(records.Count());
        std::uint32_t rank = 0;
        for (const CQBNBaseRecord* record : records) {
            section.Records.push_back(record);
            ++rank;
            // A record without an Index (of a wrong kind) matches nothing.
            if (const auto index = IndexOf(*record))
                section.ByIndex.push_back(Key(*index, rank));
        }
        std::sort(section.ByIndex.begin(), section.ByIndex.end());
        section.Ranks.reserve(section.ByIndex.size());
        for (std::uint64_t key : section.ByIndex)
            section.Ranks.push_back(static_cast<std::uint32_t>(key));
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
        const auto* code = dynamic_cast<const CQBNMsgRecord*>(record);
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
            const int slot = SlotOf(target.Section);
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
    const int slot = SlotOf(section);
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

std::span<const std::uint32_t> CQuestReferences::RanksWithIndex(std::uint32_t section,
                                                                std::uint32_t index) const {
    const TSection* data = SectionData(section);
    if (!data)
        return {};
    const auto first = std::lower_bound(data->ByIndex.begin(), data->ByIndex.end(), Key(index, 0));
    const auto last = std::upper_bound(first, data->ByIndex.end(), Key(index, 0xFFFFFFFFu));
    return std::span<const std::uint32_t>(data->Ranks)
        .subspan(static_cast<std::size_t>(first - data->ByIndex.begin()),
                 static_cast<std::size_t>(last - first));
}

std::vector<CQuestReferences::TDuplicate> CQuestReferences::Duplicates() const {
    std::vector<TDuplicate> found;
    for (const TSection& section : FSections) {
        for (std::size_t i = 0; i < section.ByIndex.size();) {
            const std::uint32_t index = static_cast<std::uint32_t>(section.ByIndex[i] >> 32);
            std::size_t j = i + 1;
            while (j < section.ByIndex.size() && (section.ByIndex[j] >> 32) == index)
                ++j;
            if (j - i > 1)
                found.push_back({section.Number, index,
                                 std::vector<std::uint32_t>(section.Ranks.begin() + i,
                                                            section.Ranks.begin() + j)});
            i = j;
        }
    }
    return found;
}
