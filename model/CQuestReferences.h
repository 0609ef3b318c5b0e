#pragma once

#include "QuestSections.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CQBNBaseRecord;
class CQBNFile;
class CQBNMsgRecord;

// The web of references in one quest: what each sub-record of each Code record
// refers to, and which Code records refer to each record.
//
// A sub-record whose SectNumber names a section (Item, NPC, Location, Timer,
// Mob, State) refers to the record of that section whose Index field equals
// its SectIndex; the Index decides, not the record's position. A SectIndex of
// 0xFFFFFFFF stands for no record: the quest's start-up when it names a State,
// a stand-in such as the player otherwise. A reference that matches no record,
// or several, is a result like any other, never an error.
//
// Everything is computed once, by the constructor or Rebuild, in time linear
// in the quest's records and their largest Index (or, for a section of few
// records with high indexes, in its records alone); the lookups then take
// constant time (logarithmic in such a section). The results hold ranks and
// record pointers of the quest as it was at that moment: after anything that
// adds, removes or commits records, call Rebuild before using them again.
//
// In a quest window: keep one object per window beside its CQBNFile; Rebuild
// after Insert, Delete and OK (and after opening). A Codes page row shows
// Target(codeRank, k) of the shown record, or, while the user types in its
// index edit, Resolve(row's SectNumber, typed index); beside a Found target
// its Record's ListText and HashOf(*Record) looked up in the hash database,
// else TargetNote. "Go to" shows page Place.Section and selects list line
// Place.Rank - 1. A record page's "Used by" list is UsedBy(section, rank),
// each line CodeRecord(rank)->ListText(), going to Codes line rank - 1.
class CQuestReferences {
  public:
    // A record's place: its section number and 1-based rank in the section.
    struct TPlace {
        std::uint32_t Section = 0;
        std::uint32_t Rank = 0;
        bool operator==(const TPlace&) const = default;
    };

    enum class TKind {
        Unused,    // above the record's SubCount: carried, means nothing
        Constant,  // holds a value in SectIndex
        BadKind,   // a section code the sub-record editor refuses
        StartUp,   // State 0xFFFFFFFF: the quest's start-up
        NoRecord,  // 0xFFFFFFFF of any other section: not a record
        Found,     // exactly one record has the index
        Missing,   // no record has it
        Ambiguous, // several records have it
    };

    struct TTarget {
        TKind Kind = TKind::Unused;
        // The referenced section (1, 4, 5, 7, 8 or 10), or 0.
        std::uint32_t Section = 0;
        std::uint32_t Index = 0; // SectIndex
        // Found: the record; Ambiguous: the first of them (lowest rank).
        TPlace Place;
        const CQBNBaseRecord* Record = nullptr;
        // Records with the index in the section.
        std::uint32_t Matches = 0;

        // Whether the sub-record names a record of a section (found or not).
        bool IsReference() const {
            return Kind == TKind::Found || Kind == TKind::Missing || Kind == TKind::Ambiguous;
        }
    };

    // A sub-record that refers to a record: the Code record's rank and the
    // sub-record's number, 1 to 5.
    struct TReferrer {
        std::uint32_t CodeRank = 0;
        int Sub = 0;
        bool operator==(const TReferrer&) const = default;
    };

    // Records of one section that share an Index, by ascending rank.
    struct TDuplicate {
        std::uint32_t Section = 0;
        std::uint32_t Index = 0;
        std::vector<std::uint32_t> Ranks;
    };

    static constexpr std::uint32_t CodeSection = 9;
    static constexpr std::uint32_t NoIndex = 0xFFFFFFFFu;

    CQuestReferences() = default;
    explicit CQuestReferences(const CQBNFile& quest) { Rebuild(quest); }

    // Resolves every sub-record of the quest afresh.
    void Rebuild(const CQBNFile& quest);

    // What a sub-record with these values refers to among the records as of
    // the last Rebuild; used for the meaningful sub-records (1 to SubCount).
    TTarget Resolve(std::uint32_t sectNumber, std::uint32_t sectIndex) const;

    std::uint32_t CodeCount() const { return static_cast<std::uint32_t>(FCodes.size()); }
    const CQBNMsgRecord* CodeRecord(std::uint32_t codeRank) const;
    // Sub-record sub (1 to 5) of the Code record at codeRank; Unused above
    // its SubCount (all five for a SubCount of 0), Unused also for a rank or
    // sub-record out of range.
    const TTarget& Target(std::uint32_t codeRank, int sub) const;

    // Every sub-record that refers to the record at (section, rank), by Code
    // rank then sub-record. A reference that several records match counts for
    // each of them.
    std::span<const TReferrer> References(std::uint32_t section, std::uint32_t rank) const;
    // The Code records among those, each once, by ascending rank.
    std::vector<std::uint32_t> UsedBy(std::uint32_t section, std::uint32_t rank) const;

    // The record at (section, rank) of a section that holds referable records,
    // or null.
    const CQBNBaseRecord* Record(std::uint32_t section, std::uint32_t rank) const;
    // The records of such a section by rank - 1 (empty for any other
    // section): walked far faster than the section's own list.
    std::span<const CQBNBaseRecord* const> Records(std::uint32_t section) const;
    // Ranks of the records of a section whose Index is index, ascending.
    std::span<const std::uint32_t> RanksWithIndex(std::uint32_t section, std::uint32_t index) const;
    // Every Index shared by several records, in section order then by Index.
    std::vector<TDuplicate> Duplicates() const;
    // The same with the ranks kept here (until the next Rebuild), not copied.
    struct TSharedIndex {
        std::uint32_t Section = 0;
        std::uint32_t Index = 0;
        std::span<const std::uint32_t> Ranks;
    };
    std::vector<TSharedIndex> SharedIndexes() const;

    // The section (1 to 11) a section-number word names, or 0 for a constant
    // or a code the sub-record editor does not know.
    static std::uint32_t SectionOfWord(std::uint32_t sectNumber);
    // What a row shows beside a target that is not one record:
    // "(no such record)", "(2 records with this index)", "(quest start-up)",
    // "(no record)", "(unknown section)"; empty otherwise.
    static std::string TargetNote(const TTarget& target);
    // The Index and the Hash of a record of any kind that has them.
    static std::optional<std::uint32_t> IndexOf(const CQBNBaseRecord& record);
    static std::optional<std::uint32_t> HashOf(const CQBNBaseRecord& record);

  private:
    // One of the sections a sub-record can name.
    struct TSection {
        std::uint32_t Number = 0;
        std::vector<const CQBNBaseRecord*> Records; // by rank - 1
        std::vector<std::uint32_t> Indexes;         // by rank - 1; NoIndex for none
        // The ranks of the records with Index v: Ranks[Start[v] .. Start[v+1]),
        // ascending. Or, for a section whose indexes are sparse, Start is
        // empty and Sorted[i] is the Index of Ranks[i], both by Index then
        // rank.
        std::vector<std::uint32_t> Start;
        std::vector<std::uint32_t> Ranks;
        std::vector<std::uint32_t> Sorted;
        // With Start: the indexes of several records, ascending.
        std::vector<std::uint32_t> Shared;
        // References of the record of rank r: Referrers[First[r-1] .. First[r]).
        std::vector<std::uint32_t> First;
        std::vector<TReferrer> Referrers;
    };

    const TSection* SectionData(std::uint32_t section) const;

    static constexpr int Referable = static_cast<int>(ReferableSections.size());
    TSection FSections[Referable];
    std::vector<const CQBNMsgRecord*> FCodes;
    std::vector<TTarget> FTargets; // five per Code record
    std::vector<std::uint32_t> FCursor;
    std::vector<std::uint64_t> FKeys, FSpare;
};
