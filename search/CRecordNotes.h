#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CQBNBaseRecord;
class TCodeList;
class TCodeRecordType;
class THashList;

// What a list line shows after a record's own text so that records of one
// kind can be told apart: the name behind its hash ("ring"), and for a Code
// record its type's name and its State ("move npc to location, State #2";
// "quest start-up" for 0xFFFFFFFF). A Code record's State is what its first
// sub-record names when that sub-record refers to a State.
//
// The names behind hashes are looked up once and kept: lists and filters ask
// for the same few thousand again at every keystroke. The kept names are
// dropped when the database's count changes, so a name added shows on the
// next question. Neither database is owned; either may be null.
class CRecordNotes {
  public:
    CRecordNotes(const THashList* hashes, const TCodeList* codes);

    // Empty when there is nothing to say.
    std::string Note(const CQBNBaseRecord& record) const;

    // The name of the hash in the database (its strings joined by ", "), or
    // empty when it has none; valid until the next question.
    const std::string& HashName(std::uint32_t hash) const;
    // The type of that number (the first of it in the list), or null.
    const TCodeRecordType* Type(std::uint32_t number) const;
    // Turns when the names kept are dropped (the database changed): a name
    // HashName gave before is gone then.
    std::uint32_t Generation() const;
    // A type's name words without the number in front ("move npc to
    // location").
    static std::string_view TypeName(const TCodeRecordType& type);
    // "State #2", "quest start-up", or empty for a record whose first
    // sub-record names no State.
    static std::string StateOf(const CQBNBaseRecord& record);

  private:
    const THashList* FHashes;
    mutable std::unordered_map<std::uint32_t, std::string> FNames;
    mutable std::uint32_t FNamesOf = 0;
    mutable std::uint32_t FGeneration = 0;
    void Sync() const;
    std::unordered_map<std::uint32_t, const TCodeRecordType*> FTypes;
};
