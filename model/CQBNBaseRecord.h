#pragma once

#include <cstdint>
#include <string>

class CBinFile;
class IQuestForm;

// One fixed-size record of a section. Each kind reads and writes its fields in
// file order and moves them to and from its page's editing controls. Records
// are deleted through this base.
class CQBNBaseRecord {
  public:
    explicit CQBNBaseRecord(IQuestForm* form) : Form(form) {}
    virtual ~CQBNBaseRecord() = default;
    CQBNBaseRecord(const CQBNBaseRecord&) = delete;
    CQBNBaseRecord& operator=(const CQBNBaseRecord&) = delete;

    virtual std::int16_t Size() const = 0;
    virtual const char* Name() const = 0;
    virtual std::string ListText() const = 0;
    // Reads the fields, then applies the kind's rules (EQBNUnexpected).
    virtual void Read(CBinFile& file) = 0;
    virtual void GetFromForm() = 0;
    virtual void PutToForm() = 0;
    virtual void Write(CBinFile& file) const = 0;

    // The quest window the record's controls belong to; null in sections
    // without a page. Not owned.
    IQuestForm* Form;
};
