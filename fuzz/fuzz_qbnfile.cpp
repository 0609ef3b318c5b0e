// Opens arbitrary bytes as a quest file. A quest that opens is written,
// reopened and written again; both writes must be the same bytes, the second
// read must hold the same records, and a file already in canonical layout must
// come back as it was apart from the two header bytes at offset 58. A write is
// refused exactly when the quest ends beyond offset 65535. Every failure must
// be one of the system's exceptions: anything else escapes and ends the run.
// Verify, which reads without keeping the records, must refuse exactly what
// opening refuses, with its message. Everything happens in memory, through
// the same reading and writing as files.

#include "CQBNFile.h"
#include "Exception.h"
#include "FuzzSupport.h"
#include "MessageBox.h"
#include "QBNExceptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

[[noreturn]] void Fault(const std::string& what) {
    fuzz_support::Fault("fuzz_qbnfile", what);
}

// Where the quest ends when written: the header, then every section's bytes.
std::uint32_t WrittenEnd(const CQBNFile& quest) {
    std::uint32_t end = CQBNFile::HeaderSize;
    for (std::uint32_t number = 1; number <= 10; ++number)
        end += static_cast<std::uint32_t>(quest.Section(number)->ByteSize());
    return end;
}

void CompareRecords(const CQBNFile& first, const CQBNFile& second) {
    if (first.SymbolTableFlag != second.SymbolTableFlag)
        Fault("symbol-table flag changed");
    if (first.SymbolTable != second.SymbolTable)
        Fault("symbol table changed");
    for (std::uint32_t number = 1; number <= 10; ++number) {
        const CQBNBaseSection& a = *first.Section(number);
        const CQBNBaseSection& b = *second.Section(number);
        if (a.Count() != b.Count())
            Fault("section " + std::to_string(number) + " record count changed");
        auto ib = b.begin();
        for (const CQBNBaseRecord* record : a) {
            if (record->Size() != (*ib)->Size() || record->ListText() != (*ib)->ListText())
                Fault("section " + std::to_string(number) +
                      " record changed: " + record->ListText() + " / " + (*ib)->ListText());
            ++ib;
        }
    }
}

// Verify must refuse exactly what opening refuses, with the same message.
void CheckVerify(const TBytes& bytes, const std::string& opening) {
    std::string verified = "opened";
    try {
        CQBNFile::Verify(bytes, ServiceMessageBox());
    } catch (const Exception& e) {
        verified = e.Message();
    }
    if (verified != opening)
        Fault("Verify gave \"" + verified + "\" where opening gave \"" + opening + "\"");
}

void Check(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<CQBNFile> quest;
    try {
        quest = std::make_unique<CQBNFile>(TBytes(data, data + size), nullptr);
    } catch (const Exception& e) {
        CheckVerify(TBytes(data, data + size), e.Message());
        return; // not a quest file: refused, which is all that is asked
    }
    CheckVerify(TBytes(data, data + size), "opened");
    std::uint16_t readOffsets[11];
    std::copy(std::begin(quest->SectOffset), std::end(quest->SectOffset), readOffsets);

    const bool fits = WrittenEnd(*quest) <= 0xFFFF;
    TBytes written;
    try {
        written = quest->Bytes();
    } catch (const EFileError& e) {
        if (fits)
            Fault("a quest that fits in 16 bits was refused: " + e.Message());
        return;
    }
    if (!fits)
        Fault("a quest ending beyond offset 65535 was written");
    if (!std::equal(std::begin(readOffsets), std::end(readOffsets), quest->SectOffset))
        Fault("building the bytes changed the quest's offsets");
    TBytes offsetsWritten(written.begin() + 36, written.begin() + 58);

    // A file already laid out as the writer lays it out comes back unchanged
    // but for the two header bytes at offset 58, which are never read and may
    // even be missing; without a symbol table, whatever follows section 10 is
    // not part of the quest.
    TBytes readOffsetBytes;
    for (std::uint16_t offset : readOffsets) {
        readOffsetBytes.push_back(static_cast<std::uint8_t>(offset & 0xFF));
        readOffsetBytes.push_back(static_cast<std::uint8_t>(offset >> 8));
    }
    if (readOffsetBytes == offsetsWritten) {
        TBytes expected(data, data + size);
        expected.resize(std::max<std::size_t>(size, CQBNFile::HeaderSize), 0);
        expected[58] = expected[59] = 0;
        if (quest->SymbolTableFlag != 1 && expected.size() > written.size())
            expected.resize(written.size());
        if (expected != written)
            Fault("a canonical quest file did not come back byte for byte");
    }

    std::unique_ptr<CQBNFile> again;
    try {
        again = std::make_unique<CQBNFile>(written, nullptr);
    } catch (const Exception& e) {
        Fault("a written quest does not open again: " + e.Message());
    }
    CompareRecords(*quest, *again);
    if (again->Bytes() != written)
        Fault("writing the reopened quest gave other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Silence();
    Check(data, size);
    return 0;
}
