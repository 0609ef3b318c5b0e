// Arbitrary bytes as HashList.hld and as a hash update file. Loading either
// may raise the system's errors, nothing else; what loads must be a sound
// database; what a merge saved must load back as the same list; a merge that
// raises must leave the database as it was. Then the words of the same bytes
// in lines of every form the readers take: each such line must be loaded,
// from HashList.hld (sorted) and from an update file (any order).

#include "RefDataFuzz.h"

#include "Exception.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace refdata_fuzz;

namespace {

constexpr const char* Harness = "fuzz_hashlist";
const char* const OwnEntries[] = {"a", "abc", "aca", "\xE9"};

// One line for the entry in a form chosen by the source: the hash's digits in
// either case, padded or not, any white space after them, maybe words after
// the string, either line end.
std::string Line(TValidSource& source, const std::string& text) {
    static const char* const digitForms[] = {"%08X", "%08x", "%X"};
    static const char* const gaps[] = {"\t", " ", "\t\t", " \t"};
    static const char* const tails[] = {"", " ignored words", "\t", " "};
    static const char* const ends[] = {"\n", "\r\n"};
    char digits[16];
    std::snprintf(digits, sizeof digits, digitForms[source.Pick(3)], ComputeHash(text));
    return std::string("0x") + digits + gaps[source.Pick(4)] + text + tails[source.Pick(4)] +
           ends[source.Pick(2)];
}

void CheckValidLinesAreLoaded(const std::uint8_t* data, std::size_t size) {
    TValidSource source(data, size);
    const std::vector<std::string> words = StorableWords(source.Words());

    std::vector<std::string> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return ComputeHash(a) < ComputeHash(b);
    });
    std::string file;
    for (const std::string& word : sorted)
        file += Line(source, word);
    const std::string path = FreshPath(Harness, "valid.hld");
    WriteText(Harness, path, file);
    try {
        THashList loaded(path);
        if (EntriesOf(loaded) != ExpectedEntries(words))
            Fault(Harness, "a valid HashList.hld line was not loaded as written");
    } catch (const Exception& e) {
        Fault(Harness, "a valid HashList.hld was refused: " + e.Message());
    }

    std::string update;
    for (const std::string& word : words)
        update += Line(source, word);
    const std::string updatePath = FreshPath(Harness, "valid-update.txt");
    WriteText(Harness, updatePath, update);
    THashList merged(FreshPath(Harness, "valid-merged.hld"));
    std::vector<std::string> all(std::begin(OwnEntries), std::end(OwnEntries));
    for (const std::string& own : all)
        merged.AddItem(ComputeHash(own), own);
    try {
        merged.Merge(updatePath);
    } catch (const Exception& e) {
        Fault(Harness, "a valid update file was refused: " + e.Message());
    }
    all.insert(all.end(), words.begin(), words.end());
    if (EntriesOf(merged) != ExpectedEntries(all))
        Fault(Harness, "a valid update line was not merged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallSilentBox();
    const std::string input = WriteInput(Harness, "input.hld", data, size);

    try {
        THashList loaded(input);
        CheckDatabase(Harness, loaded, EntriesOf(loaded));
    } catch (const Exception&) {
    }

    // The same bytes as an update file, into a database that holds a few
    // entries of its own so that duplicates against it are tried too.
    THashList merged(FreshPath(Harness, "merged.hld"));
    for (const char* text : OwnEntries)
        merged.AddItem(ComputeHash(text), text);
    const TEntries before = EntriesOf(merged);
    bool refused = false;
    try {
        merged.Merge(input);
    } catch (const Exception&) {
        if (EntriesOf(merged) != before)
            Fault(Harness, "a refused merge changed the database");
        refused = true;
    }
    if (!refused) {
        const TEntries after = EntriesOf(merged);
        CheckDatabase(Harness, merged, after);
        CheckSavedCopyReloads(Harness, merged, after);
    }

    CheckValidLinesAreLoaded(data, size);
    return 0;
}
