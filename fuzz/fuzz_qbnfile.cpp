// Opens arbitrary bytes as a quest file. A quest that opens is written,
// reopened and written again; both writes must be the same bytes, the second
// read must hold the same records, and a file already in canonical layout must
// come back as it was apart from the two header bytes at offset 58. A write is
// refused exactly when the quest ends beyond offset 65535. Every failure must
// be one of the system's exceptions: anything else escapes and ends the run.

#include "CQBNFile.h"
#include "Exception.h"
#include "MessageBox.h"
#include "QBNExceptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using TBytes = std::vector<std::uint8_t>;

// The symbol-table warning would otherwise go to standard error on every run.
class TSilentBox : public IMessageBox {
  public:
    TMsgResult Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgResult::OK;
    }
};

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_qbnfile: %s\n", what.c_str());
    std::abort();
}

// One folder per process, in memory where the system offers it: every run
// writes and renames files. Never destroyed, so the exit handler that removes
// the folder can still name it.
const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path* const folder = [] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto* f =
            new std::filesystem::path(base / ("lantern-fuzz-qbnfile-" + std::to_string(getpid())));
        std::filesystem::create_directories(*f);
        return f;
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(*folder, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return *folder;
}

void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        Fault("cannot write the input file " + path);
}

TBytes GetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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

void Check(const std::uint8_t* data, std::size_t size) {
    const std::string in = (WorkFolder() / "in.qbn").string();
    const std::string first = (WorkFolder() / "first.qbn").string();
    const std::string second = (WorkFolder() / "second.qbn").string();
    PutFile(in, data, size);

    std::unique_ptr<CQBNFile> quest;
    try {
        quest = std::make_unique<CQBNFile>(in, nullptr);
    } catch (const Exception&) {
        return; // not a quest file: refused, which is all that is asked
    }
    std::uint16_t readOffsets[11];
    std::copy(std::begin(quest->SectOffset), std::end(quest->SectOffset), readOffsets);

    const bool fits = WrittenEnd(*quest) <= 0xFFFF;
    try {
        quest->Write(first);
    } catch (const EFileError& e) {
        if (fits)
            Fault("a quest that fits in 16 bits was refused: " + e.Message());
        return;
    }
    if (!fits)
        Fault("a quest ending beyond offset 65535 was written");
    const TBytes written = GetFile(first);

    // A file already laid out as the writer lays it out comes back unchanged
    // but for the two header bytes at offset 58, which are never read and may
    // even be missing; without a symbol table, whatever follows section 10 is
    // not part of the quest.
    if (std::equal(std::begin(readOffsets), std::end(readOffsets), quest->SectOffset)) {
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
        again = std::make_unique<CQBNFile>(first, nullptr);
    } catch (const Exception& e) {
        Fault("a written quest does not open again: " + e.Message());
    }
    CompareRecords(*quest, *again);
    again->Write(second);
    if (GetFile(second) != written)
        Fault("writing the reopened quest gave other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TSilentBox silence;
    static IMessageBox* const previous = SetMessageBoxService(&silence);
    (void)previous;
    Check(data, size);
    return 0;
}
