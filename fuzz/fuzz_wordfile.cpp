// Arbitrary bytes as a word file. Whatever words it holds, the database built
// from them must be sound and must survive a save and a reload unchanged.

#include "RefDataFuzz.h"

#include "Exception.h"

using namespace refdata_fuzz;

namespace {
constexpr const char* Harness = "fuzz_wordfile";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallSilentBox();
    const std::string input = WriteInput(Harness, "words.txt", data, size);

    THashList list(FreshPath(Harness, "words.hld"));
    list.LoadWordFile(input);
    const TEntries entries = EntriesOf(list);
    CheckDatabase(Harness, list, entries);
    list.SaveFile();
    CheckSavedCopyReloads(Harness, list, entries);
    return 0;
}
