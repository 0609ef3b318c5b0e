#pragma once

#include "CQBNBaseRecord.h"

#include <string_view>

// An NPC of section 4, 20 bytes. A new NPC has Gender 0xFF and every other
// field 0.
class CQBNCharRecord : public CQBNBaseRecord {
  public:
    explicit CQBNCharRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 20; }
    const char* Name() const override { return "NPCs"; }
    std::string ListText() const override;
    // The list line is this and the Index in decimal.
    static constexpr std::string_view ListPrefix = "NPC #";
    // A non-zero NullBytes raises EQBNUnexpected.
    void Read(CBinFile& file) override;
    void GetFromForm() override;
    // A Gender the gender list lacks raises the list's error; the controls of
    // the later fields keep what they showed.
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint16_t Index = 0;
    std::uint8_t Gender = 0xFF;
    std::uint8_t Face = 0;
    std::uint16_t Unknown = 0;
    std::uint16_t Group = 0;
    std::uint32_t Hash = 0;
    std::uint32_t NullBytes = 0;
    std::uint16_t MsgID1 = 0;
    std::uint16_t MsgID2 = 0;
};
