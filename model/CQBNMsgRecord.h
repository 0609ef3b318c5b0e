#pragma once

#include "CQBNBaseRecord.h"
#include "CQBNSubRecord.h"

// A Code record of section 9, 87 bytes: a code-record type, five sub-records
// of which the first SubCount are meaningful, a message ID and one more value.
// A new Code has RecordType 0, SubCount 5, zero sub-records, MsgID 0xFFFF and
// Unknown4 0.
class CQBNMsgRecord : public CQBNBaseRecord {
  public:
    static constexpr int MaxSubRecords = SubRecordsPerCode;

    explicit CQBNMsgRecord(IQuestForm* form) : CQBNBaseRecord(form) {}

    std::int16_t Size() const override { return 87; }
    const char* Name() const override { return "Messages"; }
    std::string ListText() const override;
    // No check: a SubCount outside 1..5 is read as it stands.
    void Read(CBinFile& file) override;
    // Takes the type and the count, then sub-records SubCount down to 1,
    // recomputing their SectKind, then MsgID and Unknown4. A count outside
    // 1..5 raises EQBNUnexpected once the type and the count are stored.
    void GetFromForm() override;
    // Shows the type and the count, then sub-records SubCount down to 1, then
    // MsgID and Unknown4. A count outside 1..5 raises EQBNUnexpected once the
    // type and the count are shown. Editors above SubCount are not touched.
    void PutToForm() override;
    void Write(CBinFile& file) const override;

    std::uint32_t RecordType = 0;
    std::uint16_t SubCount = MaxSubRecords;
    CQBNSubRecord SubRecords[MaxSubRecords];
    std::uint16_t MsgID = 0xFFFF;
    std::uint32_t Unknown4 = 0;

  private:
    void CheckSubCount() const;
};
