#pragma once

#include "CQBNBaseRecord.h"

#include <string_view>

// An Item of section 1, 19 bytes. A new Item has every field 0.
class CQBNItemRecord : public CQBNBaseRecord {
  public:
    explicit CQBNItemRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 19; }
    const char* Name() const override { return "Items"; }
    std::string ListText() const override;
    // The list line is this and the Index in decimal.
    static constexpr std::string_view ListPrefix = "Item #";
    // A non-zero NullBytes raises EQBNUnexpected.
    void Read(CBinFile& file) override;
    void GetFromForm() override;
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint16_t Index = 0;
    std::uint8_t Type = 0;
    std::uint16_t Category = 0;
    std::uint16_t SubCategory = 0;
    std::uint32_t Hash = 0;
    std::uint32_t NullBytes = 0;
    std::uint16_t MsgID1 = 0;
    std::uint16_t MsgID2 = 0;
};
