// Arbitrary bytes as HashList.hld and as a hash update file. Loading either
// may raise the system's errors, nothing else; what loads must be a sound
// database; what a merge saved must load back as the same list; a merge that
// raises must leave the database as it was.

#include "RefDataFuzz.h"

#include "Exception.h"

using namespace refdata_fuzz;

namespace {
constexpr const char* Harness = "fuzz_hashlist";
}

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
    for (const char* text : {"a", "abc", "aca", "\xE9"})
        merged.AddItem(ComputeHash(text), text);
    const TEntries before = EntriesOf(merged);
    try {
        merged.Merge(input);
    } catch (const Exception&) {
        if (EntriesOf(merged) != before)
            Fault(Harness, "a refused merge changed the database");
        return 0;
    }
    const TEntries after = EntriesOf(merged);
    CheckDatabase(Harness, merged, after);
    CheckSavedCopyReloads(Harness, merged, after);
    return 0;
}
