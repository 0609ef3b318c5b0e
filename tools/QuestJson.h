#pragma once

#include "Exception.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class CQBNFile;

// Objects keep their keys in the order written, so an export lists the fields
// of each record in file order.
using TJson = nlohmann::ordered_json;

// Version of the document layout below; import refuses any other.
constexpr int QuestJsonVersion = 1;

// The whole quest as a JSON document:
//
//   { "Version": 1, "Name": "A0A00Y07", "SymbolTableFlag": 0,
//     "Items": [ {"Index": 1, "Type": 2, ...}, ... ],
//     "NPCs": [...], "Locations": [...], "Lengths": [...], "Mobs": [...],
//     "Codes": [ {"RecordType": 3, "SubCount": 2,
//                 "SubRecords": [ {"Not": 0, "SectNumber": 1, "SectKind": 0,
//                                  "SectIndex": 1, "Extra": 0}, ... five ],
//                 "MsgID": 65535, "Unknown4": 0}, ... ],
//     "Flags": [...],
//     "SymbolTable": "0102..." }
//
// Every field of every record of sections 1 to 10, under the names of the
// record layouts, as a plain unsigned number; all five sub-records of a Code
// record, those above SubCount too. "SymbolTable" holds the bytes of section
// 11 in hexadecimal and is there exactly when SymbolTableFlag is 1. Counts and
// offsets are not stored: the editor recomputes them when it writes.
TJson ExportQuest(const CQBNFile& quest, const std::string& name);

// The same document as JSON text, exactly as ExportQuest(quest, name).dump(2)
// and a line break, written straight from the records. A name that is not
// UTF-8 raises the JSON library's exception as dump would.
std::string ExportQuestText(const CQBNFile& quest, const std::string& name);

// The quest name of a quest file: its file name without the extension, in
// upper case.
std::string QuestNameOfPath(const std::string& path);

// A document that is not a quest. The message is "path: reason", where path
// names the bad value as in $.Codes[2].SubRecords[4].Extra.
class EBadQuestJson : public Exception {
  public:
    EBadQuestJson(const std::string& path, const std::string& reason)
        : Exception(path + ": " + reason), FPath(path), FReason(reason) {}

    const std::string& Path() const { return FPath; }
    const std::string& Reason() const { return FReason; }

  private:
    std::string FPath;
    std::string FReason;
};

// A quest built from a document, not yet bound to a window or a file.
struct TImportedQuest {
    std::unique_ptr<CQBNFile> Quest;
    std::string Name;
};

// Builds the quest a document describes. Every value is checked before use:
// a missing or unknown field, a value that is not a whole number, or one out
// of range for its field's width raises EBadQuestJson naming it.
TImportedQuest ImportQuest(const TJson& document);
