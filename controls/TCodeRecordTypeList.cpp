#include "TCodeRecordTypeList.h"

#include "Exception.h"
#include "QtText.h"

#include <QSignalBlocker>
#include <QStringList>

#include <string>
#include <vector>

TCodeRecordTypeList::TCodeRecordTypeList(QWidget* parent) : TDropDownBox(parent) {}

void TCodeRecordTypeList::SetCodeList(TCodeList* codeList) {
    FCodeList = codeList;
    if (FCodeList)
        FillEntries();
}

void TCodeRecordTypeList::FillEntries() {
    FTypeCount = 0;
    if (!FCodeList) {
        // Not through SetEntries: the list stays unfilled.
        const QSignalBlocker blocker(this);
        clear();
        addItem(QStringLiteral("No Record Type List specified."));
        setCurrentIndex(-1);
        return;
    }
    std::vector<std::string> names;
    FCodeList->FillNames(names, TypeNumbers);
    QStringList entries;
    for (const std::string& name : names)
        entries << ToQString(name);
    SetEntries(entries);
    FTypeCount = names.size();
}

std::uint32_t TCodeRecordTypeList::GetRecordType() {
    const int selected = ItemIndex();
    if (selected < 0)
        throw Exception("Code/Record Type : No Item Selected.");
    const auto position = static_cast<std::size_t>(selected);
    if (position >= MaxTypes)
        throw Exception("Code/Record Type : Index out of range.");
    // The line shown without a code list stands for no type.
    if (position >= FTypeCount)
        throw Exception("Code/Record Type : No Item Selected.");
    return TypeNumbers[position];
}

void TCodeRecordTypeList::SetRecordType(std::uint32_t type) {
    if (!Filled())
        FillEntries();
    for (std::size_t k = 0; k < FTypeCount; ++k) {
        if (TypeNumbers[k] == type) {
            SetItemIndex(static_cast<int>(k));
            emit OnValueChange(this);
            return;
        }
    }
    throw Exception("Code/Record Type : Value out of range.");
}
