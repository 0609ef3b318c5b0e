#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQBNFile;
class TCodeList;
class THashList;

// One way in which quest B differs from quest A.
struct TQuestDifference {
    enum class TKind {
        Header,      // a header value (Field), as read from the files
        SymbolTable, // the bytes of section 11
        Changed,     // a record of both quests, one Field of it
        Inserted,    // a record of B only
        Removed,     // a record of A only
    };

    TKind Kind = TKind::Header;
    // The record section (1, 4, 5, 7, 8, 9, 10); 0 for the header and the
    // symbol table.
    std::uint32_t Section = 0;
    // 1-based ranks of the record in A and in B; 0 where it has none.
    std::uint32_t RankA = 0;
    std::uint32_t RankB = 0;
    // The record's list line (B's for a changed record).
    std::string Record;
    // The field, named as export names it ("Hash", "SubRecords[1].SectIndex",
    // "Counts[4]").
    std::string Field;
    // Values in upper-case hexadecimal at the field's width, and what the
    // hash database or the code list calls them (empty when nothing).
    std::string Old;
    std::string New;
    std::string OldName;
    std::string NewName;
};

// The code list's name of type number without its trailing blanks, or
// nothing when the list has no type of that number.
std::optional<std::string> CodeTypeName(const TCodeList& codes, std::uint32_t number);

// The differences between two quests, sorted by section (header first, symbol
// table last), then by record in the order the two quests' records interleave.
// Records of sections with an Index are matched by Index, the n-th record of
// an Index in A with the n-th of that Index in B. Code records are aligned by
// a longest common subsequence of equal records; inside each run of unmatched
// records between two matches, records are paired in order as changed while
// both quests have one, the rest inserted or removed. Quest names are not
// compared.
std::vector<TQuestDifference> DiffQuests(const CQBNFile& a, const CQBNFile& b,
                                         const THashList& hashes, const TCodeList& codes);

// One difference as a line of the diff command (without the line end):
//   Header: SymbolTableFlag 00 -> 01
//   Items 2/3: changed Item #16: Hash 000002AB [abc] -> 0000BF7D [QuestDone]
//   Items -/1: inserted Item #17
//   Codes 4/-: removed Type 0x1E / 30
//   SymbolTable: 5 byte(s) 0102030405 -> 2 byte(s) 0102
std::string DifferenceLine(const TQuestDifference& difference);
