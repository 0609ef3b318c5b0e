// Imports arbitrary text as a JSON quest document, as lantern-qbn import does
// but without touching the disk. Whatever the text is, it must be refused
// with a message (one of the system's exceptions), or turn into a quest file
// that the editor's reading opens and writes back byte for byte, and whose
// export imports to the same bytes again, and its export text is the JSON
// library's. The quick reading of documents in export's form may take only
// what the general reading takes, building the same quest, and take the text
// in pieces exactly as whole. Anything else escapes and ends the run: a
// crash, a stack overflow on deep nesting, another exception class.

#include "CQBNFile.h"
#include "Exception.h"
#include "FuzzSupport.h"
#include "JsonDocument.h"
#include "QuestJson.h"
#include "QuestJsonCommands.h"
#include "QuestJsonQuick.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fault(const std::string& what) {
    fuzz_support::Fault("fuzz_import", what);
}

// The quick reading of the text in pieces, as import reads a file, against
// its reading of the whole text.
void CheckPieces(std::string_view text, const std::optional<TImportedQuest>& whole) {
    const std::size_t piece = text.size() % 13 + 1;
    std::size_t at = 0;
    const TReadPiece read = [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, text.size() - at});
        std::copy_n(text.data() + at, n, buffer);
        at += n;
        return n;
    };
    const std::optional<TImportedQuest> pieces = ImportQuestQuickly(read);
    if (pieces.has_value() != whole.has_value())
        Fault("the quick reading in pieces and of the whole text disagree");
    if (pieces && (pieces->Name != whole->Name || pieces->Quest->Bytes() != whole->Quest->Bytes()))
        Fault("the quick reading in pieces built another quest");
}

// The quick reading against the general one on the same text.
void CheckQuickReading(std::string_view text) {
    std::optional<TImportedQuest> quick = ImportQuestQuickly(text);
    CheckPieces(text, quick);
    if (!quick)
        return;
    TImportedQuest general;
    try {
        general = ImportQuest(ReadQuestJson(text));
    } catch (const Exception& e) {
        Fault("the quick reading took a document the general one refuses: " + e.Message());
    }
    if (quick->Name != general.Name || quick->Quest->Bytes() != general.Quest->Bytes())
        Fault("the quick and the general reading built different quests");
}

void Check(std::string_view text) {
    CheckQuickReading(text);
    TImportedFile imported;
    try {
        imported = QuestFileOfJson(text);
    } catch (const Exception& e) {
        if (e.Message().empty())
            Fault("a document was refused without a message");
        return;
    }

    std::unique_ptr<CQBNFile> quest;
    try {
        quest = std::make_unique<CQBNFile>(imported.Bytes, nullptr);
    } catch (const Exception& e) {
        Fault("an imported quest does not open: " + e.Message());
    }
    if (quest->Bytes() != imported.Bytes)
        Fault("an imported quest opened and written again gave other bytes");

    const std::string exported = ExportQuest(*quest, imported.Name).dump(2);
    if (ExportQuestText(*quest, imported.Name) != exported + "\n")
        Fault("export's text is not the JSON library's text of the document");
    TImportedFile again;
    try {
        again = QuestFileOfJson(exported);
    } catch (const Exception& e) {
        Fault("the export of an imported quest is refused: " + e.Message());
    }
    if (again.Bytes != imported.Bytes || again.Name != imported.Name)
        Fault("the export of an imported quest imports to another quest");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Silence();
    Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
