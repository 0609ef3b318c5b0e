// Arbitrary bytes as CodeList.dat. Reading may raise the system's errors,
// nothing else. What loads must hold names and descriptions built as the
// format says, and no lookup may read past what a type stores or FillNames
// past its slots, whatever counts the file claims. Then records in every form
// the format allows, built from the same bytes: each must be loaded with its
// number, counts, codes and words.

#include "TCodeList.h"

#include "Exception.h"
#include "RefDataFuzz.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace refdata_fuzz;

namespace {

constexpr const char* Harness = "fuzz_codelist";

// What holds for any list that loads.
void CheckList(const std::unique_ptr<TCodeList>& list) {
    if (list->Count() == 0)
        Fault(Harness, "a file that loads holds no type");

    for (const TCodeRecordType* type : list->Items()) {
        // The prefix test comes first, so back() is never reached on an empty name.
        if (type->Name.rfind("0x", 0) != 0 || type->Name.back() != ' ')
            Fault(Harness, "name not built as the format says: " + type->Name);
        if (type->Description.empty() || type->Description.front() != ' ' ||
            type->Description.back() != ' ')
            Fault(Harness, "description not built as the format says");
        // Only the number is compared, so with duplicate numbers it does not matter which of the
        // types Find yields.
        if (list->Find(type->Number).Number != type->Number)
            Fault(Harness, "Find yields another number");
        // The ranks overshoot 1 to 5 on both sides. Raising is accepted for any rank, but a value
        // returned for rank 0 or 6 is a fault.
        for (int rank = -1; rank <= 8; ++rank) {
            try {
                const std::uint32_t code = list->GetSubRecordType(type->Number, rank);
                if (rank < 1 || rank > 5)
                    Fault(Harness, "a sub-record type for a rank outside 1 to 5");
                // Apart from the one value let through whole, only bits 8 to 15 may be set:
                // 0x00000500 passes, 0x00010500 and 0x00000501 do not.
                if (code != 0x12345678 && (code & 0xFFFF00FFu) != 0)
                    Fault(Harness, "a section code outside bits 8 to 15");
            } catch (const Exception&) {
            }
        }
    }

    std::vector<std::string> names;
    std::array<std::uint32_t, TCodeList::MaxFilledTypes> numbers{};
    list->FillNames(names, numbers);
    // The array has a fixed number of slots, so a longer list must be cut to that many names.
    const std::size_t expected = std::min<std::size_t>(list->Count(), TCodeList::MaxFilledTypes);
    if (names.size() != expected)
        Fault(Harness, "FillNames offers another number of types");
    std::size_t rank = 0;
    for (const TCodeRecordType* type : list->Items()) {
        // Leave before indexing: a list longer than the slots has more items than names and
        // numbers have entries.
        if (rank == expected)
            break;
        if (names[rank] != type->Name || numbers[rank] != type->Number)
            Fault(Harness, "FillNames out of step with the list");
        ++rank;
    }
}

struct TRecord {
    std::uint32_t Number;
    std::uint16_t Count;
    std::array<std::uint8_t, 5> Codes;
    std::vector<std::string> NameWords, DescriptionWords;
};

// Words of the data that a record may hold: not the closing "|", not longer
// than the reader keeps.
std::vector<std::string> RecordWords(const std::vector<std::string>& words) {
    std::vector<std::string> kept;
    for (const std::string& word : words)
        if (word != "|" && word.size() <= TCodeRecordType::MaxWordLength)
            kept.push_back(word);
    return kept;
}

void CheckValidRecordsAreLoaded(const std::uint8_t* data, std::size_t size) {
    TValidSource source(data, size);
    const std::vector<std::string> words = RecordWords(source.Words());
    std::vector<TRecord> records;
    // Shared by all records, so each word is used at most once. When the words run out, later
    // records simply get empty names and descriptions.
    std::size_t next = 0;
    const std::size_t wanted = 1 + source.Pick(12);
    while (records.size() < wanted) {
        // Count is drawn independently of the five codes, which are always written in full.
        // Numbers may repeat between records.
        TRecord record{source.Number(), static_cast<std::uint16_t>(source.Number()), {}, {}, {}};
        for (std::uint8_t& code : record.Codes)
            code = static_cast<std::uint8_t>(source.Pick(256));
        for (auto* list : {&record.NameWords, &record.DescriptionWords})
            for (unsigned k = source.Pick(5); k > 0 && next < words.size(); --k)
                list->push_back(words[next++]);
        records.push_back(std::move(record));
    }

    std::string file = source.Pick(2) ? source.Space() : std::string();
    for (const TRecord& record : records) {
        char number[16];
        // The number is written in hexadecimal, the count and codes in decimal. 0x1A becomes "1A"
        // or "0000001a".
        std::snprintf(number, sizeof number, source.Pick(2) ? "%X" : "%08x", record.Number);
        file += number;
        file += source.Space() + std::to_string(record.Count);
        for (std::uint8_t code : record.Codes)
            file += source.Space() + std::to_string(code);
        // The bar is written even after an empty list. Number 0x1A, count 2, codes 1 to 5, name
        // words "Old Key" and no description give, with single spaces, "1A 2 1 2 3 4 5 Old Key |
        // |".
        for (const auto* list : {&record.NameWords, &record.DescriptionWords}) {
            for (const std::string& word : *list)
                file += source.Space() + word;
            file += source.Space() + "|";
        }
        file += source.Space();
    }
    const std::string path = FreshPath(Harness, "valid.dat");
    WriteText(Harness, path, file);

    std::unique_ptr<TCodeList> list;
    try {
        list = std::make_unique<TCodeList>(path);
    } catch (const Exception& e) {
        Fault(Harness, "a valid CodeList.dat was refused: " + e.Message());
    }
    // Must precede the loop, which indexes records by the position of the loaded type.
    if (list->Count() != records.size())
        Fault(Harness, "a valid record was not loaded");
    std::size_t rank = 0;
    // Records are matched by position, so the list must keep file order.
    for (const TCodeRecordType* type : list->Items()) {
        const TRecord& record = records[rank++];
        char number[16];
        // At least two digits, more if needed: 5 gives "0x05 ", 0x1A3 gives "0x1A3 ". Each word
        // then adds itself and a space, so "Old Key" under 0x1A becomes "0x1A Old Key ". An empty
        // description stays a single space.
        std::snprintf(number, sizeof number, "0x%02X ", record.Number);
        std::string name = number, description = " ";
        for (const std::string& word : record.NameWords)
            name += word + " ";
        for (const std::string& word : record.DescriptionWords)
            description += word + " ";
        if (type->Number != record.Number || type->SubRecordCount != record.Count ||
            type->SubRecordTypes != record.Codes || type->Name != name ||
            type->Description != description)
            Fault(Harness, "a valid record was loaded otherwise: " + type->Name);
    }
    CheckList(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallSilentBox();
    const std::string input = WriteInput(Harness, "CodeList.dat", data, size);
    std::unique_ptr<TCodeList> list;
    try {
        list = std::make_unique<TCodeList>(input);
    } catch (const Exception&) {
    }
    // The pointer is still null if loading raised, and a refused file has nothing to check.
    if (list)
        CheckList(list);
    CheckValidRecordsAreLoaded(data, size);
    return 0;
}
