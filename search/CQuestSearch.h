#pragma once

#include "CRecordNotes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQBNBaseRecord;
class CQBNFile;

// What the user looks for, read once from the typed text: a word to find
// (case ignored) in the names behind hashes and in the code-record types'
// names and descriptions, and the number it can stand for, in hexadecimal
// ("0x1F", "1F") or decimal ("31"), to find among the fields' values (an
// Index, a hash, a code-record type...). "30" stands for both 0x30 and 30.
struct TSearchQuery {
    TSearchQuery() = default;
    // text is in the 8-bit character set of the hash strings.
    explicit TSearchQuery(std::string_view text);

    // The text without the blanks around it, lower case (Latin-1).
    std::string Lower;
    std::optional<std::uint32_t> Hex;
    std::optional<std::uint32_t> Decimal;

    bool Empty() const { return Lower.empty(); }
    bool MatchesValue(std::uint32_t value) const { return value == Hex || value == Decimal; }
    // Whether text holds the query's word, case ignored.
    bool MatchesText(std::string_view text) const;
};

// One match: the record (section, 1-based rank), the field of its layout
// (the name its page and the tool give it; "SectIndex" with Sub 1 to 5 for a
// Code's sub-record) and whether its value or the name behind it matched.
struct TSearchHit {
    enum class TWhat { Value, HashName, TypeName };
    std::uint32_t Section = 0;
    std::uint32_t Rank = 0;
    const char* Field = "";
    int Sub = 0;
    TWhat What = TWhat::Value;
    // Fields by their names, wherever the text of a name is kept.
    bool operator==(const TSearchHit& other) const {
        return Section == other.Section && Rank == other.Rank &&
               std::string_view(Field) == std::string_view(other.Field) && Sub == other.Sub &&
               What == other.What;
    }
};

// Finds a query in a quest's records: every field's value (the padding
// fields "Null..." aside, which the format keeps at zero), the name behind
// every hash, and a Code record's type by its name and description. The
// Code sub-records searched are the meaningful ones, 1 to SubCount.
class CQuestSearch {
  public:
    // Neither is owned; both may be null.
    CQuestSearch(const THashList* hashes, const TCodeList* codes);

    // Every match, by page (the tabs' order), then rank, then field.
    std::vector<TSearchHit> Find(const CQBNFile& quest, const TSearchQuery& query) const;
    // Whether the record of section matches at all: what a page's filter asks
    // of each line. name, when given, is the name behind the record's hash,
    // looked up already.
    bool Matches(const CQBNBaseRecord& record, std::uint32_t section, const TSearchQuery& query,
                 const std::string* name = nullptr) const;
    // The matches of one record, appended to hits; without hits, stops at the
    // first one. Returns whether it found any.
    bool FindIn(const CQBNBaseRecord& record, std::uint32_t section, std::uint32_t rank,
                const TSearchQuery& query, std::vector<TSearchHit>* hits,
                const std::string* name = nullptr) const;

    const CRecordNotes& Notes() const { return FNotes; }

  private:
    CRecordNotes FNotes;
};
