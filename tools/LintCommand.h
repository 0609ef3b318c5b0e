#pragma once

#include "QuestFiles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CQBNFile;
class TCodeList;
class THashList;

// One thing lint found in a quest file. An error is something the editor or
// the game cannot make sense of; a note is worth a look but may be right.
struct TLintFinding {
    // The record: its section number and 1-based rank; 0 and 0 for the file
    // as a whole (one the editor refuses).
    std::uint32_t Section = 0;
    std::uint32_t Rank = 0;
    bool Error = true;
    std::string Message;
    // The record's line in its page's list ("Item #16740"); empty for the
    // file as a whole.
    std::string Record;
};

// The reference data lint checks against, prepared once and then shared by
// every worker thread (read only).
class TLintData {
  public:
    TLintData(const THashList& hashes, const TCodeList& codes);
    ~TLintData();
    TLintData(const TLintData&) = delete;
    TLintData& operator=(const TLintData&) = delete;

    struct TImpl;
    const TImpl& Impl() const { return *FImpl; }

  private:
    std::unique_ptr<TImpl> FImpl;
};

// The findings in a quest, in section order, then by rank:
// - errors: a sub-record that refers to no record or to several (by Index), or
//   to a section the editor does not know; an Index that an earlier record of
//   the section has already; a RecordType that CodeList.dat does not name; a
//   SubCount outside 1 to 5; a sub-record whose kind is not the one its type
//   presets in CodeList.dat;
// - notes: a SubCount above the type's; a non-zero Hash the hash database
//   has no name for.
std::vector<TLintFinding> LintQuest(const CQBNFile& quest, const TLintData& data);

// Where a finding is, as the editor's page lists the record, with its
// 1-based line: "Codes: Type 0x1E / 30 (line 4): "; empty for the file as a
// whole.
std::string LintPlace(const TLintFinding& finding);

// The lint command: loads the hash database and the code-record type list
// (hashesPath and codesPath, or the shipped files when empty), lints the quest
// files found in paths and prints one line per finding, sorted by path:
// "PATH: SECTION: RECORD (line RANK): error: MESSAGE" ("note: " for notes; no
// place for a file the editor refuses), or with json one JSON array of
// {"Path", "Section", "Record", "Name", "Severity", "Message"} objects. Returns the
// exit status: 1 when any error was found, 0 when only notes or nothing.
int RunLint(const std::vector<std::string>& paths, unsigned jobs, bool json,
            const std::string& hashesPath, const std::string& codesPath, std::ostream& out,
            std::ostream& err);
