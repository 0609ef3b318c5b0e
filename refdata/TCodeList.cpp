/*
 * Reads the code-record types from a text file into an owned list and answers questions about them
 * by number. Construction loads the file, so the lookups work on a filled list unless the file
 * could not be opened. The getters all go through Find, which scans from the front and raises when
 * nothing matches.
 */
#include "TCodeList.h"

#include "AppPath.h"
#include "CTextReader.h"
#include "Exception.h"
#include "MessageBox.h"

#include <memory>
#include <utility>

namespace {
// A real list is a few kilobytes.
const TTextFileKind CodeListFile{"Error while reading Code List Data file.", 16 * MiB};
} // namespace

TCodeList::TCodeList(IMessageBox& messages) : TCodeList(DataFilePath("CodeList.dat"), messages) {}

TCodeList::TCodeList(std::string dataFile, IMessageBox& messages)
    : FDataFile(std::move(dataFile)), FMessages(messages) {
    LoadFile();
}

TCodeList::~TCodeList() {
    Clear();
}

void TCodeList::LoadFile() {
    Clear();
    CTextReader reader;
    if (!reader.Open(FDataFile, CodeListFile)) {
        FMessages.Show(WithReason("Could not find Code List Data File :\n" + FDataFile, reader),
                       "Open Code List", TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    // Blank space ahead of the first record is no record; after each record
    // Read consumes the blank space that follows, so the end shows up here.
    reader.SkipSpace();
    try {
        // The body runs once before the end is tested, so a file of blank space alone fails in
        // Read instead of passing as an empty list.
        do {
            auto type = std::make_unique<TCodeRecordType>();
            type->Read(reader);
            FItems.Insert(FItems.Count() + 1, std::move(type));
        } while (reader.Peek() >= 0);
    } catch (...) {
        // The constructors call this method, and an exception leaving a constructor skips the
        // destructor, so the records read so far are dropped here.
        Clear();
        throw;
    }
}

// The reference points into the list; do not keep it across Clear or LoadFile.
const TCodeRecordType& TCodeList::Find(std::uint32_t number) const {
    for (const TCodeRecordType* type : FItems)
        if (type->Number == number)
            return *type;
    throw Exception("Record Type not found : #" +
                    std::to_string(static_cast<std::int32_t>(number)));
}

const std::string& TCodeList::GetDescription(std::uint32_t number) const {
    return Find(number).Description;
}

std::uint16_t TCodeList::GetSubRecordCount(std::uint32_t number) const {
    return Find(number).SubRecordCount;
}

std::uint32_t TCodeList::GetSubRecordType(std::uint32_t number, int rank) const {
    const TCodeRecordType& type = Find(number);
    // The count comes from the file unchecked; only five codes are stored.
    if (rank < 1 || rank > type.SubRecordCount ||
        static_cast<std::size_t>(rank) > type.SubRecordTypes.size())
        throw Exception("Bad Rank while retrieving SubRecordType from CodeList.");
    // Ranks count from 1 and the array from 0. With codes 3, 1, ... rank 1 gives 3 << 8 = 0x300
    // and rank 2 the constant's 0x12345678.
    const std::uint8_t code = type.SubRecordTypes[static_cast<std::size_t>(rank - 1)];
    if (code == 1)
        return 0x12345678;
    if (code == 2)
        throw Exception("Unspecified Type while retrieving SubRecordType from CodeList.");
    return static_cast<std::uint32_t>(code) << 8;
}

void TCodeList::FillNames(std::vector<std::string>& names,
                          std::array<std::uint32_t, MaxFilledTypes>& numbers) const {
    names.clear();
    for (const TCodeRecordType* type : FItems) {
        // Tested before the write, so numbers is never overrun. Positions from names.size() on
        // keep whatever the caller had there.
        if (names.size() == numbers.size())
            break;
        numbers[names.size()] = type->Number;
        names.push_back(type->Name);
    }
}

void TCodeList::Clear() {
    while (FItems.Count() > 0)
        FItems.Remove(1);
}
