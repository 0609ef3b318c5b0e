/*
 * Keeps a drop-down's lines in step with a table of type numbers. FillEntries loads names and
 * numbers together, GetRecordType turns the selected position back into a number, and
 * SetRecordType searches the numbers for a position. Positions below FTypeCount are named types;
 * the one at FTypeCount, while FOtherType is set, is the catch-all.
 */
#include "TCodeRecordTypeList.h"

#include "Exception.h"
#include "QtText.h"

#include <QSignalBlocker>
#include <QStringList>

#include <cstdio>
#include <string>
#include <vector>

TCodeRecordTypeList::TCodeRecordTypeList(QWidget* parent) : TDropDownBox(parent) {}

void TCodeRecordTypeList::SetCodeList(TCodeList* codeList) {
    FCodeList = codeList;
    if (FCodeList)
        FillEntries();
}

void TCodeRecordTypeList::FillEntries() {
    // Cleared first: without a code list the count stays 0, so picking the placeholder line makes
    // GetRecordType raise instead of returning an old number.
    FTypeCount = 0;
    FOtherType.reset();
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
    // Tested before the range check, because with all MaxTypes slots in use the catch-all sits at
    // position MaxTypes.
    if (FOtherType && position == FTypeCount)
        return *FOtherType;
    if (position >= MaxTypes)
        throw Exception("Code/Record Type : Index out of range.");
    // The line shown without a code list stands for no type.
    if (position >= FTypeCount)
        throw Exception("Code/Record Type : No Item Selected.");
    return TypeNumbers[position];
}

bool TCodeRecordTypeList::OtherTypeKnown(std::uint32_t type) const {
    if (!FCodeList)
        return false;
    // Searches the whole code list rather than TypeNumbers, which holds at most MaxTypes.
    for (const TCodeRecordType* known : FCodeList->Items())
        if (known->Number == type)
            return true;
    return false;
}

bool TCodeRecordTypeList::OtherTypeSelected() const {
    return FOtherType && ItemIndex() == static_cast<int>(FTypeCount);
}

void TCodeRecordTypeList::SetRecordType(std::uint32_t type) {
    if (!Filled())
        FillEntries();
    for (std::size_t k = 0; k < FTypeCount; ++k) {
        if (TypeNumbers[k] == type) {
            // The catch-all goes once a named type is shown; it is the last line, so position k
            // does not shift.
            if (FOtherType) {
                const QSignalBlocker blocker(this);
                removeItem(static_cast<int>(FTypeCount));
                FOtherType.reset();
            }
            SetItemIndex(static_cast<int>(k));
            emit OnValueChange(this);
            return;
        }
    }
    if (!FCodeList)
        throw Exception("Code/Record Type : Value out of range.");
    // Such a record can still be shown, edited and stored with its own type.
    // A type the file names beyond the slots keeps its name.
    QString line;
    if (OtherTypeKnown(type)) {
        line = ToQString(FCodeList->Find(type).Name);
    } else {
        char number[24];
        // Pads to two digits, so 5 reads 0x05 and 0x1234 keeps all four.
        std::snprintf(number, sizeof number, "0x%02lX", static_cast<unsigned long>(type));
        line = QString::fromLatin1(number) + QStringLiteral(" (not in CodeList.dat)");
    }
    {
        const QSignalBlocker blocker(this);
        if (FOtherType)
            setItemText(static_cast<int>(FTypeCount), line);
        else
            addItem(line);
    }
    // Stored before the signal, so a handler that calls GetRecordType gets the new type.
    FOtherType = type;
    SetItemIndex(static_cast<int>(FTypeCount));
    emit OnValueChange(this);
}
