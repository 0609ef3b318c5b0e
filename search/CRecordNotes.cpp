/*
 * Builds the short note that tells like records apart in a list. Note sends a Code record through
 * Type, TypeName and StateOf, and other records through their hash to HashName. Names found are
 * kept in a map that Sync empties when the database's count changes, so whatever reads that map or
 * the generation must call Sync first.
 */
#include "CRecordNotes.h"

#include "CQBNMsgRecord.h"
#include "CQuestReferences.h"
#include "TCodeList.h"
#include "THashList.h"

namespace {

constexpr std::uint32_t StateSection = 10;
// What THashList::Lookup gives for a hash it has no string for.
constexpr std::string_view UnknownHash = "(Unknown)";

} // namespace

CRecordNotes::CRecordNotes(const THashList* hashes, const TCodeList* codes) : FHashes(hashes) {
    // emplace leaves an existing key alone, so of two types with one number the first stays.
    if (codes)
        for (const TCodeRecordType* type : codes->Items())
            FTypes.emplace(type->Number, type);
}

const std::string& CRecordNotes::HashName(std::uint32_t hash) const {
    static const std::string None;
    if (!FHashes)
        return None;
    Sync();
    const auto kept = FNames.find(hash);
    if (kept != FNames.end())
        return kept->second;
    std::string name = FHashes->Lookup(hash);
    if (name == UnknownHash)
        name.clear();
    // Misses are kept too, as empty names. Later insertions leave the returned reference valid;
    // only the clear in Sync ends it.
    return FNames.emplace(hash, std::move(name)).first->second;
}

void CRecordNotes::Sync() const {
    // The count kept starts at 0, so the first question to a filled database already raises the
    // generation to 1.
    if (FHashes && FNamesOf != FHashes->Count()) {
        FNames.clear();
        FNamesOf = FHashes->Count();
        ++FGeneration;
    }
}

std::uint32_t CRecordNotes::Generation() const {
    Sync();
    return FGeneration;
}

const TCodeRecordType* CRecordNotes::Type(std::uint32_t number) const {
    const auto found = FTypes.find(number);
    return found == FTypes.end() ? nullptr : found->second;
}

std::string_view CRecordNotes::TypeName(const TCodeRecordType& type) {
    std::string_view name = type.Name;
    // "0x1E move npc to location ": the number is on the line already.
    if (name.starts_with("0x") || name.starts_with("0X")) {
        const std::size_t blank = name.find(' ');
        // In "0x1E move npc" the blank is at 4, so 5 characters go; a number with no blank leaves
        // nothing.
        name.remove_prefix(blank == std::string_view::npos ? name.size() : blank + 1);
    }
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

std::string CRecordNotes::StateOf(const CQBNBaseRecord& record) {
    const auto* code = dynamic_cast<const CQBNMsgRecord*>(&record);
    if (!code || code->SubCount < 1)
        return {};
    const CQBNSubRecord& first = code->SubRecords[0];
    if (CQuestReferences::SectionOfWord(first.SectNumber) != StateSection)
        return {};
    // Tested before the number is printed, or the marker would show as a State's number.
    if (first.SectIndex == CQuestReferences::NoIndex)
        return "quest start-up";
    return "State #" + std::to_string(first.SectIndex);
}

std::string CRecordNotes::Note(const CQBNBaseRecord& record) const {
    if (const auto* code = dynamic_cast<const CQBNMsgRecord*>(&record)) {
        std::string note;
        if (const TCodeRecordType* type = Type(code->RecordType))
            note = TypeName(*type);
        const std::string state = StateOf(record);
        // The comma needs both parts: an unlisted type with State 2 gives just "State #2".
        if (!state.empty())
            note += (note.empty() ? "" : ", ") + state;
        return note;
    }
    if (const std::optional<std::uint32_t> hash = CQuestReferences::HashOf(record))
        return HashName(*hash);
    return {};
}
