#pragma once

#include "CQBNBaseRecord.h"

#include <string_view>

// A Length (a quest timer) of section 7, 33 bytes. A new Length has every
// field 0.
class CQBNLenRecord : public CQBNBaseRecord {
  public:
    explicit CQBNLenRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 33; }
    const char* Name() const override { return "Quest Length"; }
    std::string ListText() const override;
    // The list line is this and the Index in decimal.
    static constexpr std::string_view ListPrefix = "Length #";
    // A non-zero NullLong1, then a non-zero NullLong2 raises EQBNUnexpected.
    void Read(CBinFile& file) override;
    void GetFromForm() override;
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint16_t Index = 0;
    std::uint8_t Unknown1 = 0;
    std::uint8_t Unknown2 = 0;
    std::uint8_t Type = 0;
    std::uint32_t Minimum = 0;
    std::uint32_t Maximum = 0;
    std::uint32_t NullLong1 = 0;
    std::uint32_t NullLong2 = 0;
    std::uint32_t Link1 = 0;
    std::uint32_t Link2 = 0;
    std::uint32_t Hash = 0;
};
