#pragma once

#include "CList.h"
#include "MessageBox.h"
#include "TCodeRecordType.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The code-record types of CodeList.dat, in file order, read when the object
// is made and never written. Numbers need not be unique; lookups find the
// first entry with a number. Failures raise Exception with fixed texts;
// warnings go to the message box it is given, by default the service in use.
class TCodeList {
  public:
    // Room the type drop-down has: FillNames offers the first this many types.
    static constexpr std::size_t MaxFilledTypes = 70;

    // DataFile = DataFilePath("CodeList.dat") (beside the executable, or
    // installed), then LoadFile.
    explicit TCodeList(IMessageBox& messages = ServiceMessageBox());
    // Same with an explicit data file.
    explicit TCodeList(std::string dataFile, IMessageBox& messages = ServiceMessageBox());
    ~TCodeList();
    TCodeList(const TCodeList&) = delete;
    TCodeList& operator=(const TCodeList&) = delete;

    const std::string& DataFile() const { return FDataFile; }

    // Clears, then reads every record of DataFile. A missing or unreadable
    // file, or one that is no regular file, shows the warning "Open Code
    // List" (with the reason unless it is missing) and leaves the list empty.
    // A bad record raises "Error while reading Code List Data file." with the
    // list left empty; so does a file without any record, and, with the
    // reason added, a file over 16 MiB or a line over MaxTextLineLength.
    void LoadFile();

    // Raises "Record Type not found : #" + the number in signed decimal.
    const TCodeRecordType& Find(std::uint32_t number) const;
    const std::string& GetDescription(std::uint32_t number) const;
    std::uint16_t GetSubRecordCount(std::uint32_t number) const;
    // The section-number code of sub-record rank (1-based): 0x12345678 for a
    // constant, otherwise the section code times 256. Raises "Bad Rank while
    // retrieving SubRecordType from CodeList." for a rank outside 1 to the
    // type's count or above the five stored codes, and "Unspecified Type while
    // retrieving SubRecordType from CodeList." for code 2.
    std::uint32_t GetSubRecordType(std::uint32_t number, int rank) const;
    // Replaces names with the names of the first MaxFilledTypes types and
    // writes their numbers to the same positions of numbers.
    void FillNames(std::vector<std::string>& names,
                   std::array<std::uint32_t, MaxFilledTypes>& numbers) const;
    void Clear();

    const CList<TCodeRecordType>& Items() const { return FItems; }
    std::uint32_t Count() const { return FItems.Count(); }

  private:
    std::string FDataFile;
    IMessageBox& FMessages;
    CList<TCodeRecordType> FItems;
};
