#pragma once

#include "QuestForm.h"
#include "TCodeList.h"
#include "TDropDownBox.h"

#include <array>
#include <cstdint>
#include <optional>

// The drop-down list of code-record types, named as CodeList.dat names them.
// Entry k stands for the type number TypeNumbers[k]. Without a code list it
// shows the single line "No Record Type List specified." and stays unfilled,
// so the next occasion tries again.
//
// A user's pick raises OnChange only; SetRecordType selects silently and then
// raises OnValueChange. Failures raise Exception with fixed texts.
//
// A record of a type CodeList.dat does not name is shown on a catch-all line
// after the named ones ("0x7F (not in CodeList.dat)"), outside the TypeNumbers
// slots; it stands for that type until a record of a named type is shown.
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
    // A number no entry has selects the catch-all line, which takes it; only
    // without a code list does it raise "Code/Record Type : Value out of
    // range.", leaving the selection as it was.
    void SetRecordType(std::uint32_t type) override;
    // The catch-all line is the one selected.
    bool OtherTypeSelected() const;
    // The code list names type (beyond the slots, when it is on the
    // catch-all line).
    bool OtherTypeKnown(std::uint32_t type) const;

    std::array<std::uint32_t, MaxTypes> TypeNumbers{};

  signals:
    void OnValueChange(QObject* sender);

  private:
    TCodeList* FCodeList = nullptr;
    // How many of TypeNumbers belong to entries.
    std::size_t FTypeCount = 0;
    // The type of the catch-all line at position FTypeCount, while there is one.
    std::optional<std::uint32_t> FOtherType;
};
