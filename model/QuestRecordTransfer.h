#pragma once

#include "Exception.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CQBNFile;

// Records moved between quests with their references kept: what Copy takes,
// Paste and Duplicate put in, and an Index changed together with everything
// that refers to it. Plain functions over CQBNFile; a window adds only the
// clipboard and the dialogs.
//
// Records are named by section number and 0-based rank. A sub-record refers
// to a record as CQuestReferences resolves it: its SectIndex against the
// Index of the records of the section its SectNumber names.

// Records of one quest: section number to 0-based ranks, ascending, each once.
using TRecordSelection = std::map<std::uint32_t, std::vector<std::uint32_t>>;

// The selected records and, with them, the Code records that refer to any of
// them, then every record that a meaningful sub-record of any Code record
// taken so far names (all the records a reference matches when several share
// the Index). One round of each, not further.
TRecordSelection WithReferences(const CQBNFile& quest, const TRecordSelection& selected);

// A quest of its own, bound to no window, holding copies of the selected
// records in their order (ranks beyond a section's records raise the list's
// Exception).
std::unique_ptr<CQBNFile> ExtractRecords(const CQBNFile& quest, const TRecordSelection& selection);

// The number of records a quest holds in its seven record sections.
std::uint32_t RecordCount(const CQBNFile& quest);

// What refuses a paste or a new Index; nothing has changed when it is raised.
class ERecordTransfer : public Exception {
  public:
    using Exception::Exception;
};

// Bytes the quest's header and records of sections 1 to 10 take: what must
// stay within the 65535 bytes a quest file can address.
std::uint32_t AddressedBytes(const CQBNFile& quest);

// Where PasteRecords puts each section's records: before this 0-based rank.
// A section not named gets them before its page's current line.
using TPastePlaces = std::map<std::uint32_t, std::uint32_t>;

// Inserts copies of every record of records into target, as one Command
// operation of target captioned caption, about section shownSection (the page
// on show; its step shows there). In each section the copies come before
// their place, in the order records holds them, and the first of them becomes
// the page's current line; pages that show records show it.
//
// A copy whose Index some record of its section already has (one of target's
// or a copy before it) gets a free Index by the rule of a new record
// (CQBNBaseSection::FreeIndex). A meaningful sub-record of a copied Code
// record that referred to a record of records is rewired to its copy's Index
// (and the low byte of SectNumber follows when it held the old Index's);
// sub-records naming records not among them keep their values.
//
// Raises ERecordTransfer before anything changes when the quest would grow
// beyond what a quest file can address, or when a section has no free Index
// left for a copy. Returns the number of records pasted.
std::uint32_t PasteRecords(CQBNFile& target, const CQBNFile& records, std::uint32_t shownSection,
                           const std::string& caption, const TPastePlaces& places = {});

// Gives the record at (section, rank) the Index newIndex, and every
// meaningful sub-record of the quest that refers to exactly that record the
// same SectIndex (and low byte of SectNumber, as PasteRecords), as one Command
// operation captioned caption. A record that has the Index already changes
// nothing. Raises ERecordTransfer, before anything changes, when another
// record of the section has newIndex (naming it: "Index 0x0005 is already
// used by NPC 3."), when newIndex does not fit the field, or when the section
// has no Index.
void RenumberRecord(CQBNFile& quest, std::uint32_t section, std::uint32_t rank,
                    std::uint32_t newIndex, const std::string& caption);
