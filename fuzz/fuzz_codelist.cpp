// Arbitrary bytes as CodeList.dat. Reading may raise the system's errors,
// nothing else. What loads must hold names and descriptions built as the
// format says, and no lookup may read past what a type stores or FillNames
// past its slots, whatever counts the file claims.

#include "TCodeList.h"

#include "Exception.h"
#include "RefDataFuzz.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace refdata_fuzz;

namespace {
constexpr const char* Harness = "fuzz_codelist";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallSilentBox();
    const std::string input = WriteInput(Harness, "CodeList.dat", data, size);

    std::unique_ptr<TCodeList> list;
    try {
        list = std::make_unique<TCodeList>(input);
    } catch (const Exception&) {
        return 0;
    }
    if (list->Count() == 0)
        Fault(Harness, "a file that loads holds no type");

    for (const TCodeRecordType* type : list->Items()) {
        if (type->Name.rfind("0x", 0) != 0 || type->Name.back() != ' ')
            Fault(Harness, "name not built as the format says: " + type->Name);
        if (type->Description.empty() || type->Description.front() != ' ' ||
            type->Description.back() != ' ')
            Fault(Harness, "description not built as the format says");
        if (list->Find(type->Number).Number != type->Number)
            Fault(Harness, "Find yields another number");
        for (int rank = -1; rank <= 8; ++rank) {
            try {
                const std::uint32_t code = list->GetSubRecordType(type->Number, rank);
                if (rank < 1 || rank > 5)
                    Fault(Harness, "a sub-record type for a rank outside 1 to 5");
                if (code != 0x12345678 && (code & 0xFFFF00FFu) != 0)
                    Fault(Harness, "a section code outside bits 8 to 15");
            } catch (const Exception&) {
            }
        }
    }

    std::vector<std::string> names;
    std::array<std::uint32_t, TCodeList::MaxFilledTypes> numbers{};
    list->FillNames(names, numbers);
    const std::size_t expected = std::min<std::size_t>(list->Count(), TCodeList::MaxFilledTypes);
    if (names.size() != expected)
        Fault(Harness, "FillNames offers another number of types");
    std::size_t rank = 0;
    for (const TCodeRecordType* type : list->Items()) {
        if (rank == expected)
            break;
        if (names[rank] != type->Name || numbers[rank] != type->Number)
            Fault(Harness, "FillNames out of step with the list");
        ++rank;
    }
    return 0;
}
