#include "QuestJsonCommands.h"

#include "CBinFile.h"
#include "CQBNFile.h"
#include "Exception.h"
#include "QuestJson.h"
#include "RecordFields.h"
#include "SafeSave.h"
#include "TToolMessageBox.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define LANTERN_HAVE_FSYNC 1
#endif

namespace {

void WriteTextFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw Exception("Cannot write " + path);
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
#ifdef LANTERN_HAVE_FSYNC
    ok = ::fsync(fileno(file)) == 0 && ok;
#endif
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        throw Exception("Cannot write " + path);
}

std::string ReadTextInput(const std::string& path) {
    if (path == "-")
        return {std::istreambuf_iterator<char>(std::cin), {}};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Exception(path + ": cannot be opened");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad())
        throw Exception(path + ": cannot be read");
    return text;
}

// Finds the record that the editor's reading refuses in a file just written
// from a document, so that the refusal can name it in the document.
std::string RefusedRecordPath(const CQBNFile& quest, const std::string& written) {
    CBinFile file(bfRead, written);
    std::string found = "$";
    auto search = [&](std::uint32_t number, const char* name) {
        if (found != "$")
            return;
        const CQBNBaseSection& section = *quest.Section(number);
        file.Seek(quest.SectOffset[number - 1]);
        for (std::uint32_t rank = 1; rank <= section.Count(); ++rank) {
            std::unique_ptr<CQBNBaseRecord> record(section.NewRecord());
            try {
                record->Read(file);
            } catch (const Exception&) {
                found = std::string("$.") + name + "[" + std::to_string(rank - 1) + "]";
                return;
            }
        }
    };
    try {
        ForEachRecordSection([&](const auto& section) { search(section.Number, section.Name); });
    } catch (const Exception&) {
    }
    return found;
}

// Where an import writes: the given path, or the quest's own file name in the
// folder given.
std::string ImportTarget(const std::string& output, const std::string& name) {
    std::error_code error;
    if (!std::filesystem::is_directory(output, error))
        return output;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw EBadQuestJson("$.Name", "cannot be used as a file name in " + output);
    return (std::filesystem::path(output) / (name + ".qbn")).string();
}

} // namespace

void ExportQuestFile(const std::string& path, const std::string& output, std::ostream& out) {
    std::unique_ptr<CQBNFile> quest;
    try {
        quest = std::make_unique<CQBNFile>(path, nullptr);
    } catch (const Exception& error) {
        throw Exception(path + ": " + error.Message());
    }
    const std::string text = ExportQuest(*quest, QuestNameOfPath(path)).dump(2) + "\n";
    if (output.empty()) {
        out << text << std::flush;
    } else {
        ReplaceFileSafely(output, [&](const std::string& temp) { WriteTextFile(temp, text); });
    }
}

void ImportQuestFile(const std::string& input, const std::string& output) {
    const std::string text = ReadTextInput(input);
    const std::string shownInput = input == "-" ? "standard input" : input;
    TJson document;
    try {
        document = TJson::parse(text);
    } catch (const TJson::parse_error& error) {
        std::string why = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tag = why.find("] ");
            why.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            why.erase(0, tag + 2);
        throw Exception(shownInput + ": not a JSON document: " + why + "; nothing written");
    }

    try {
        TImportedQuest imported = ImportQuest(document);
        const std::string target = ImportTarget(output, imported.Name);
        CQBNFile& quest = *imported.Quest;
        // The temporary file only replaces the target once the editor's own
        // reading has accepted it, so an import never leaves behind a file the
        // editor refuses.
        ReplaceFileSafely(target, [&](const std::string& temp) {
            quest.Write(temp);
            // The symbol-table warning is for someone opening the file, not
            // for the one writing it.
            TMessageCollector quiet;
            try {
                CQBNFile reread(temp, nullptr, quiet);
            } catch (const Exception& error) {
                throw EBadQuestJson(RefusedRecordPath(quest, temp),
                                    "the editor would refuse the written file: " + error.Message());
            }
        });
    } catch (const EBadQuestJson& error) {
        throw Exception(shownInput + ": " + error.Message() + "; nothing written");
    } catch (const Exception& error) {
        throw Exception(output + ": " + error.Message() + "; nothing written");
    }
}
