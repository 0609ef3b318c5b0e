#pragma once

#include "CQBNBaseRecord.h"

// Record kind of the sections that are carried but never interpreted. Those
// sections always hold 0 records, so none is ever read or written.
class CQBNUnknownRecord : public CQBNBaseRecord {
  public:
    using CQBNBaseRecord::CQBNBaseRecord;

    std::int16_t Size() const override { return 0; }
    const char* Name() const override { return "Unknown"; }
    std::string ListText() const override { return "Unknown"; }
    void Read(CBinFile&) override {}
    void GetFromForm() override {}
    void PutToForm() override {}
    void Write(CBinFile&) const override {}
};
