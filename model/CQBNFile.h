#pragma once

#include "CBinFile.h"
#include "CList.h"
#include "CQBNSection.h"
#include "MessageBox.h"
#include "QuestChanges.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IQuestForm;

// One quest file in memory: the header values and sections 1 to 11 at list
// ranks 1 to 11. Sections 1, 4, 5, 7, 8, 9 and 10 hold records and are bound
// to their page of the quest window; 2, 3, 6 and 11 are carried, never shown.
class CQBNFile : public CList<CQBNBaseSection> {
  public:
    static constexpr int SectionCount = 11;
    static constexpr int HeaderSize = 60;

    // A new, empty quest; no file is touched. form may be null (no window).
    // Warnings go to messages.
    explicit CQBNFile(IQuestForm* form, IMessageBox& messages = ServiceMessageBox());
    // Reads the quest at path. A failure raises the system's exception and
    // leaves nothing behind: the file is closed, the sections destroyed.
    CQBNFile(const std::string& path, IQuestForm* form,
             IMessageBox& messages = ServiceMessageBox());
    // Reads the quest from the bytes of a quest file held in memory, exactly
    // as from a file of that content, with the same failures.
    CQBNFile(std::vector<std::uint8_t> bytes, IQuestForm* form,
             IMessageBox& messages = ServiceMessageBox());
    ~CQBNFile();

    // Reads the quest at path, or in bytes, exactly as the constructors do,
    // with the same failures and the same warnings, keeping no record: for
    // telling whether the editor opens a file without the cost of a record on
    // the heap for each one read.
    static void Verify(const std::string& path, IMessageBox& messages);
    static void Verify(std::vector<std::uint8_t> bytes, IMessageBox& messages);

    // Writes the quest to path with recomputed counts and offsets. The file
    // at path is replaced only once the whole quest is on disk; on any
    // failure it is left as it was. A quest that 16-bit counts and offsets
    // cannot hold is refused with EFileError before anything is written; a
    // target that cannot be replaced (write-protected, not a regular file)
    // or a failed write raises EFileError naming the file.
    void Write(const std::string& path);

    // The bytes Write puts in the file; the quest itself is unchanged
    // (SectOffset keeps the offsets last read or written). Refused like Write
    // when 16-bit counts and offsets cannot hold the quest.
    std::vector<std::uint8_t> Bytes();

    // The section of that number, 1..11.
    CQBNBaseSection* Section(std::uint32_t number) const { return Get(number); }

    // What changes in the quest is announced here; its Modified state too.
    CQuestChanges& Changes() { return FChanges; }
    const CQuestChanges& Changes() const { return FChanges; }
    bool Modified() const { return FChanges.Modified(); }

    std::unique_ptr<CBinFile> File;
    IQuestForm* Form;
    // Where the quest's warnings are shown (the symbol-table warning). Not
    // owned.
    IMessageBox& Messages;
    std::uint16_t SectSize[10] = {};
    std::uint16_t SectOffset[11] = {};
    std::uint8_t SymbolTableFlag = 0;
    // Section 11 as read (from its offset to the end of the file), kept
    // uninterpreted so that saving puts it back.
    std::vector<std::uint8_t> SymbolTable;

  private:
    CQuestChanges FChanges;

    // How a reading treats the records: kept in the sections, or each read
    // over one scratch record of its section and dropped (Verify).
    enum class TKeep { Records, Nothing };
    CQBNFile(std::unique_ptr<CBinFile> file, std::uint64_t length, TKeep keep,
             IMessageBox& messages);

    void BuildSections();
    // Reads header and sections from File, which holds length bytes.
    void ReadFile(std::uint64_t length, TKeep keep = TKeep::Records);
    void ReadHeader();
    void QBNRead();
    std::vector<std::uint8_t> BytesAt(const std::uint16_t (&offsets)[11]);
    void QBNWrite(const std::uint16_t (&offsets)[11]);
    void CheckRepresentable(std::uint16_t (&offsets)[11]) const;
};
