// Arbitrary bytes as a word file. Whatever words it holds, the database built
// from them must be sound and must survive a save and a reload unchanged.
// Then the words of the same bytes, laid out with every kind of white space
// and a word too long to keep among them: each word that fits a database
// string must be loaded, and the long one skipped whole.

#include "RefDataFuzz.h"

#include "Exception.h"

#include <string>
#include <vector>

using namespace refdata_fuzz;

namespace {

constexpr const char* Harness = "fuzz_wordfile";

void CheckValidWordsAreLoaded(const std::uint8_t* data, std::size_t size) {
    TValidSource source(data, size);
    const std::vector<std::string> words = source.Words();
    std::string file = source.Pick(2) ? source.Space() : std::string();
    for (std::size_t n = 0; n < words.size(); ++n) {
        file += words[n] + source.Space();
        // Now and then a word one byte too long, built from this one: skipped
        // as a whole, never cut into words.
        if (source.Pick(8) == 0) {
            std::string tooLong;
            while (tooLong.size() <= THashList::MaxStringLength)
                tooLong += words[n];
            file += tooLong.substr(0, THashList::MaxStringLength + 1) + source.Space();
        }
    }
    const std::string path = FreshPath(Harness, "valid-words.txt");
    WriteText(Harness, path, file);
    THashList list(FreshPath(Harness, "valid-words.hld"));
    list.LoadWordFile(path);
    if (EntriesOf(list) != ExpectedEntries(StorableWords(words)))
        Fault(Harness, "a word of a valid word file was not loaded as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallSilentBox();
    const std::string input = WriteInput(Harness, "words.txt", data, size);

    THashList list(FreshPath(Harness, "words.hld"));
    list.LoadWordFile(input);
    const TEntries entries = EntriesOf(list);
    CheckDatabase(Harness, list, entries);
    list.SaveFile();
    CheckSavedCopyReloads(Harness, list, entries);

    CheckValidWordsAreLoaded(data, size);
    return 0;
}
