#include "QuestJsonCommands.h"

#include "CBinFile.h"
#include "CQBNFile.h"
#include "Exception.h"
#include "JsonDocument.h"
#include "NativeFiles.h"
#include "QuestJson.h"
#include "QuestJsonQuick.h"
#include "ReadableFile.h"
#include "RecordFields.h"
#include "SafeSave.h"
#include "TToolMessageBox.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ReadTextInput(const std::string& path) {
    if (path == "-")
        return {std::istreambuf_iterator<char>(std::cin), {}};
    // A FIFO is read like standard input; a folder would read as nothing.
    std::error_code error;
    if (fs::is_directory(PathFromUtf8(path), error))
        throw Exception(path + ": is a folder, not a JSON document");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenFile(path, "rb"), &std::fclose);
    if (!in)
        throw Exception(path + ": cannot be opened");
    std::string text;
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(PathFromUtf8(path), unknown);
    // A regular file in one read straight into the text, one byte more to
    // see it end; then in pieces whatever is left (a file still growing, a
    // FIFO). A piece at a time through a buffer was a tenth of an import.
    std::size_t got = 0;
    if (!unknown && size < (std::uintmax_t{1} << 32)) {
        text.resize(static_cast<std::size_t>(size) + 1);
        got = std::fread(text.data(), 1, text.size(), in.get());
    }
    while (got == text.size() && !std::ferror(in.get())) {
        text.resize(got + 64 * 1024);
        got += std::fread(text.data() + got, 1, text.size() - got, in.get());
    }
    if (std::ferror(in.get()))
        throw Exception(path + ": cannot be read");
    text.resize(got);
    return text;
}

// Refuses to write where the input comes from: the same file under any name.
void RefuseOwnInput(const std::string& input, const std::string& output, const char* role) {
    std::error_code error;
    if (fs::equivalent(PathFromUtf8(input), PathFromUtf8(output), error))
        throw Exception(output + ": is the " + role + " being read");
}

std::uint16_t OffsetOfSection(const std::vector<std::uint8_t>& bytes, std::uint32_t number) {
    const std::size_t at = 36 + 2 * (number - 1);
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Finds the record that the editor's reading refuses in the bytes written
// from a document, so that the refusal can name it in the document.
std::string RefusedRecordPath(const CQBNFile& quest, const std::vector<std::uint8_t>& bytes) {
    CBinFile file(bfRead, InMemory, bytes);
    std::string found = "$";
    auto search = [&](std::uint32_t number, const char* name) {
        if (found != "$")
            return;
        const CQBNBaseSection& section = *quest.Section(number);
        file.Seek(OffsetOfSection(bytes, number));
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
    if (!fs::is_directory(PathFromUtf8(output), error))
        return output;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw EBadQuestJson("$.Name", "cannot be used as a file name in " + output);
    return Utf8FromPath(PathFromUtf8(output) / PathFromUtf8(name + ".qbn"));
}

} // namespace

void ExportQuestFile(const std::string& path, const std::string& output, std::ostream& out) {
    std::unique_ptr<CQBNFile> quest;
    try {
        quest = std::make_unique<CQBNFile>(path, nullptr);
    } catch (const Exception& error) {
        throw Exception(path + ": " + error.Message());
    }
    const std::string name = QuestNameOfPath(path);
    std::string text;
    try {
        text = ExportQuestText(*quest, name);
    } catch (const TJson::exception&) {
        // JSON text is UTF-8; a file name in another encoding cannot be put there.
        throw Exception(path + ": the quest name " + name +
                        " taken from the file name is not UTF-8 text; nothing written");
    }
    if (output.empty()) {
        out << text << std::flush;
        return;
    }
    try {
        RefuseOwnInput(path, output, "quest file");
        ReplaceFileContent(output, text);
    } catch (const Exception& error) {
        throw Exception(error.Message() + "; nothing written");
    }
}

namespace {

// The file of an imported quest. Only what the editor's own reading accepts
// is written, so an import never leaves behind a file the editor refuses.
// The symbol-table warning is for someone opening the file, not for the one
// writing it.
TImportedFile FileOfQuest(TImportedQuest imported) {
    CQBNFile& quest = *imported.Quest;
    TImportedFile file{quest.Bytes(), std::move(imported.Name)};
    TMessageCollector quiet;
    try {
        CQBNFile::Verify(file.Bytes, quiet);
    } catch (const Exception& error) {
        throw EBadQuestJson(RefusedRecordPath(quest, file.Bytes),
                            "the editor would refuse the written file: " + error.Message());
    }
    return file;
}

// The quick reading of a regular file in pieces, without holding its text;
// nothing when it does not take the document, or the file cannot be read to
// its end.
std::optional<TImportedQuest> ImportFileQuickly(const std::string& path) {
    // Only a regular file, decided on what was opened: a FIFO put in its
    // place is read whole by the general way, never waited on here.
    const CReadableFile in(path, std::numeric_limits<std::uint64_t>::max());
    if (!in.IsOpen())
        return std::nullopt;
    const TReadPiece read = [&](char* buffer, std::size_t size) {
        return std::fread(buffer, 1, size, in.File());
    };
    std::optional<TImportedQuest> quick = ImportQuestQuickly(read);
    if (std::ferror(in.File()))
        return std::nullopt;
    return quick;
}

} // namespace

TImportedFile QuestFileOfJson(std::string_view text) {
    std::optional<TImportedQuest> quick = ImportQuestQuickly(text);
    return FileOfQuest(quick ? std::move(*quick) : ImportQuest(ReadQuestJson(text)));
}

void ImportQuestFile(const std::string& input, const std::string& output) {
    const std::string shownInput = input == "-" ? "standard input" : input;
    const auto refused = [&](const Exception& error) {
        return Exception(shownInput + ": " + error.Message() + "; nothing written");
    };
    // A document in export's form is read straight from its file. Any other,
    // and one from standard input or a FIFO, is read whole (its own refusals
    // name the input), then read in general and refused, if it must be, with
    // its message.
    std::optional<TImportedQuest> quick;
    try {
        if (input != "-")
            quick = ImportFileQuickly(input);
    } catch (const Exception& error) {
        throw refused(error);
    }
    const std::string text = quick ? std::string() : ReadTextInput(input);
    TImportedFile imported;
    std::string target;
    try {
        imported = quick ? FileOfQuest(std::move(*quick)) : QuestFileOfJson(text);
        target = ImportTarget(output, imported.Name);
    } catch (const Exception& error) {
        throw refused(error);
    }
    try {
        if (input != "-")
            RefuseOwnInput(input, target, "document");
        ReplaceFileContent(target,
                           std::string_view(reinterpret_cast<const char*>(imported.Bytes.data()),
                                            imported.Bytes.size()));
    } catch (const Exception& error) {
        // The refusals of the safe replace name the file themselves.
        throw Exception(error.Message() + "; nothing written");
    }
}
