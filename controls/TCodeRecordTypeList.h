#pragma once

#include "QuestForm.h"
#include "TCodeList.h"
#include "TDropDownBox.h"

#include <array>
#include <cstdint>

// The drop-down list of code-record types, named as CodeList.dat names them.
// Entry k stands for the type number TypeNumbers[k]. Without a code list it
// shows the single line "No Record Type List specified." and stays unfilled,
// so the next occasion tries again.
//
// A user's pick raises OnChange only; SetRecordType selects silently and then
// raises OnValueChange. Failures raise Exception with fixed texts.
class TCodeRecordTypeList : public TDropDownBox, public IRecordTypeList {
    Q_OBJECT

  public:
    static constexpr std::size_t MaxTypes = TCodeList::MaxFilledTypes;

    explicit TCodeRecordTypeList(QWidget* parent = nullptr);

    TCodeList* CodeList() const { return FCodeList; }
    // Not owned. Fills the entries at once when a list is given.
    void SetCodeList(TCodeList* codeList);

    void FillEntries() override;

    // Raises "Code/Record Type : No Item Selected." while no type is selected.
    std::uint32_t GetRecordType() override;
    // Raises "Code/Record Type : Value out of range." for a number no entry
    // has, leaving the selection as it was.
    void SetRecordType(std::uint32_t type) override;

    std::array<std::uint32_t, MaxTypes> TypeNumbers{};

  signals:
    void OnValueChange(QObject* sender);

  private:
    TCodeList* FCodeList = nullptr;
    // How many of TypeNumbers belong to entries.
    std::size_t FTypeCount = 0;
};
