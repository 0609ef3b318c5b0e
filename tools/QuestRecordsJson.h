#pragma once

#include "QuestJson.h"

#include <memory>
#include <string>
#include <string_view>

class CQBNFile;

// Records copied out of a quest as a JSON document: the form ExportQuest
// writes, with only the sections that hold records and, in place of the
// quest's name and symbol table, a marker that says what the document is:
//
//   { "Version": 1, "Content": "Lantern quest records", "Source": "A0A00Y07",
//     "NPCs": [ {...} ], "Codes": [ {...}, {...} ] }
//
// Source names the quest the records came from; it is not read back.
constexpr const char* RecordsMarker = "Lantern quest records";
constexpr const char* RecordsMimeType = "application/x-lantern-quest-records+json";

TJson ExportRecords(const CQBNFile& records, const std::string& sourceName);

// The records a JSON text holds: a document ExportRecords wrote (also edited
// by hand), or a whole quest as ExportQuest writes it. Raises EBadQuestJson
// naming the bad value, or Exception for a text that is neither.
std::unique_ptr<CQBNFile> ImportRecords(std::string_view text);
