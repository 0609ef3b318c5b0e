#pragma once

#include "CQBNBaseRecord.h"

#include <string_view>

// A Mob (a monster group) of section 8, 14 bytes. A new Mob has Unknown1 1
// and every other field 0.
class CQBNMobRecord : public CQBNBaseRecord {
  public:
    explicit CQBNMobRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 14; }
    const char* Name() const override { return "Mobs"; }
    std::string ListText() const override;
    // The list line is this and the Index in decimal.
    static constexpr std::string_view ListPrefix = "Mob #";
    // A non-zero NullShort, then Unknown1 other than 1, 2, 3, 4 or 6, then a
    // non-zero NullLong raises EQBNUnexpected. MobType is not checked.
    void Read(CBinFile& file) override;
    void GetFromForm() override;
    // A MobType the mob-type list lacks raises the list's error; the controls
    // of the later fields keep what they showed.
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint8_t Index = 0;
    std::uint16_t NullShort = 0;
    std::uint8_t MobType = 0;
    std::uint16_t Unknown1 = 1;
    std::uint32_t Hash = 0;
    std::uint32_t NullLong = 0;
};
