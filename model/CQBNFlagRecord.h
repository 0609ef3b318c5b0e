#pragma once

#include "CQBNBaseRecord.h"

#include <string_view>

// A Flag (a quest state) of section 10, 8 bytes. Every value is accepted; a
// new Flag has every field 0.
class CQBNFlagRecord : public CQBNBaseRecord {
  public:
    explicit CQBNFlagRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 8; }
    const char* Name() const override { return "Flags"; }
    std::string ListText() const override;
    // The list line is this and the Index in decimal.
    static constexpr std::string_view ListPrefix = "Flag #";
    void Read(CBinFile& file) override;
    void GetFromForm() override;
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint16_t Index = 0;
    std::uint8_t IsGlobal = 0;
    std::uint8_t GlobalRef = 0;
    std::uint32_t Hash = 0;
};
