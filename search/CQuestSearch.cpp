/*
 * Finds quest records whose fields match what the user typed, as a number, as part of a hash
 * string, or as part of a code type's name or description. TSearchQuery prepares the text once;
 * FindIn then walks the field layout of one record and tests each field against it. Matches asks
 * only whether a record fits and stops at the first match, while Find goes through the sections
 * and collects every hit.
 */
#include "CQuestSearch.h"

#include "CQBNFile.h"
#include "CQBNMsgRecord.h"
#include "QuestSections.h"
#include "RecordLayouts.h"
#include "TCodeRecordType.h"

#include <array>
#include <charconv>
#include <cstring>
#include <type_traits>

namespace {

// Latin-1 lower case: the hash strings are 8-bit text shown as Latin-1. A
// table, since a filter compares every byte of thousands of names per key.
constexpr std::array<char, 256> LowerBytes = [] {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // 0xD7 is the multiplication sign, which has no lower case. Elsewhere the two cases lie
        // 0x20 apart: 0xC9 becomes 0xE9.
        const bool upper =
            (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
        table[static_cast<std::size_t>(byte)] = static_cast<char>(upper ? byte + 0x20 : byte);
    }
    return table;
}();

char LowerByte(char c) {
    // Where char is signed, a byte from 0x80 up would be a negative index without the cast.
    return LowerBytes[static_cast<unsigned char>(c)];
}

std::optional<std::uint32_t> Number(std::string_view digits, int base) {
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops quietly at the first character it cannot use, so the end is checked too:
    // "12ab" is no decimal number, though it is a hexadecimal one. A value above 0xFFFFFFFF comes
    // back as an error.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool IsPadding(const char* field) {
    return std::strncmp(field, "Null", 4) == 0;
}

} // namespace

TSearchQuery::TSearchQuery(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    Lower.reserve(text.size());
    for (char c : text)
        Lower.push_back(LowerByte(c));
    // Taken from the lowered text, so "0X" counts as a prefix as well.
    std::string_view digits = Lower;
    const bool prefixed = digits.starts_with("0x");
    if (prefixed)
        digits.remove_prefix(2);
    // Without a prefix both readings stand: "10" is 16 and 10, while "0x10" is 16 only. A word
    // such as "face" also gets a hexadecimal value.
    Hex = Number(digits, 16);
    if (!prefixed)
        Decimal = Number(digits, 10);
}

bool TSearchQuery::MatchesText(std::string_view text) const {
    const std::size_t length = Lower.size();
    if (length == 0 || text.size() < length)
        return false;
    const char first = Lower[0];
    // Plain substring search; the first byte is compared alone to pass over most positions
    // cheaply. For "key" in "MyKey" the match starts at 2, the last position where three bytes
    // still fit.
    for (std::size_t at = 0; at + length <= text.size(); ++at) {
        if (LowerByte(text[at]) != first)
            continue;
        std::size_t k = 1;
        while (k < length && LowerByte(text[at + k]) == Lower[k])
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

CQuestSearch::CQuestSearch(const THashList* hashes, const TCodeList* codes)
    : FNotes(hashes, codes) {}

// With hits null the first match ends the walk; otherwise every match is appended. A given name
// replaces the hash lookup for the Hash fields of this record, so it must be the string that
// belongs to the record.
bool CQuestSearch::FindIn(const CQBNBaseRecord& record, std::uint32_t section, std::uint32_t rank,
                          const TSearchQuery& query, std::vector<TSearchHit>* hits,
                          const std::string* name) const {
    if (query.Empty())
        return false;
    const bool numeric = query.Hex || query.Decimal;
    bool found = false;
    // Returns true when the caller may stop.
    const auto hit = [&](const char* field, int sub, TSearchHit::TWhat what) {
        found = true;
        if (!hits)
            return true;
        hits->push_back({section, rank, field, sub, what});
        return false;
    };
    VisitKind(section, [&](auto kind) {
        using R = typename decltype(kind)::type;
        if constexpr (!std::is_same_v<R, CQBNUnknownRecord>) {
            // The section number chooses the type, so a record of another type found under it
            // yields no hits rather than a bad cast.
            const auto* typed = dynamic_cast<const R*>(&record);
            if (!typed)
                return;
            for (const auto& field : LayoutOf<R>()) {
                if (field.IsSubRecords()) {
                    const auto subs = field.SubRecords(*typed);
                    int count = 0;
                    // Only message records have a count of used sub-records; for other types it
                    // stays 0 and the loop is skipped. The stored count is capped at the maximum
                    // before it serves as a bound.
                    if constexpr (std::is_same_v<R, CQBNMsgRecord>)
                        count = std::min<int>(typed->SubCount, CQBNMsgRecord::MaxSubRecords);
                    // Sub-records are compared by value only, hence the test of numeric. The hit
                    // carries k counted from 1, as 0 marks a hit on a plain field.
                    for (int k = 1; numeric && k <= count; ++k) {
                        const CQBNSubRecord& sub = subs[static_cast<std::size_t>(k - 1)];
                        if (query.MatchesValue(sub.SectIndex) &&
                            hit("SectIndex", k, TSearchHit::TWhat::Value))
                            return;
                        if (query.MatchesValue(sub.SectNumber) &&
                            hit("SectNumber", k, TSearchHit::TWhat::Value))
                            return;
                        if (query.MatchesValue(sub.Extra) &&
                            hit("Extra", k, TSearchHit::TWhat::Value))
                            return;
                    }
                    continue;
                }
                if (IsPadding(field.Name))
                    continue;
                const std::uint32_t value = field.Get(*typed);
                // Not exclusive with the text tests below: when collecting, one field can give a
                // value hit and a name hit.
                if (numeric && query.MatchesValue(value) &&
                    hit(field.Name, 0, TSearchHit::TWhat::Value))
                    return;
                if (field.Lookup == TFieldLookup::Hash &&
                    query.MatchesText(name ? *name : FNotes.HashName(value)) &&
                    hit(field.Name, 0, TSearchHit::TWhat::HashName))
                    return;
                if (field.Lookup == TFieldLookup::CodeType) {
                    const TCodeRecordType* type = FNotes.Type(value);
                    // Name and description share one condition, so a type matching in both is
                    // reported once.
                    if (type &&
                        (query.MatchesText(CRecordNotes::TypeName(*type)) ||
                         query.MatchesText(type->Description)) &&
                        hit(field.Name, 0, TSearchHit::TWhat::TypeName))
                        return;
                }
            }
        }
    });
    return found;
}

bool CQuestSearch::Matches(const CQBNBaseRecord& record, std::uint32_t section,
                           const TSearchQuery& query, const std::string* name) const {
    // Rank 0 is a filler: it would only be stored in a hit, and none is recorded here.
    return FindIn(record, section, 0, query, nullptr, name);
}

std::vector<TSearchHit> CQuestSearch::Find(const CQBNFile& quest, const TSearchQuery& query) const {
    std::vector<TSearchHit> hits;
    if (query.Empty())
        return hits;
    for (const std::uint32_t section : PageSections) {
        std::uint32_t rank = 0;
        // Ranks start again at 1 in each section, and records without a match are counted too, so
        // a rank is the record's position in its section.
        for (const CQBNBaseRecord* record : *quest.Section(section))
            FindIn(*record, section, ++rank, query, &hits);
    }
    return hits;
}
