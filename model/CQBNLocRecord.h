#pragma once

#include "CQBNBaseRecord.h"

#include <string_view>

// A Location of section 5, 24 bytes. A new Location has General 1 and every
// other field 0.
class CQBNLocRecord : public CQBNBaseRecord {
  public:
    explicit CQBNLocRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 24; }
    const char* Name() const override { return "Locations"; }
    std::string ListText() const override;
    // The list line is this and the Index in decimal.
    static constexpr std::string_view ListPrefix = "Location #";
    // General other than 0, 1 or 2, then a non-zero NullShort, then a non-zero
    // NullLong raises EQBNUnexpected.
    void Read(CBinFile& file) override;
    void GetFromForm() override;
    // A General the general-location list lacks raises the list's error; the
    // controls of the later fields keep what they showed.
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint8_t Index = 0;
    std::uint16_t NullShort = 0;
    std::uint8_t General = 1;
    std::uint16_t Secondary = 0;
    std::uint16_t Type = 0;
    std::uint16_t Unknown = 0;
    std::uint16_t Garbage = 0;
    std::uint32_t Hash = 0;
    std::uint32_t NullLong = 0;
    std::uint16_t MsgID1 = 0;
    std::uint16_t MsgID2 = 0;
};
