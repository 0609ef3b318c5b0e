#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The export and import commands. Failures raise Exception with a message for
// the user; neither leaves a half-written file behind, nor replaces what is
// not a regular file, nor writes over its own input.

// Writes the quest file at path as JSON to output (replaced only when
// complete), or to out when output is empty.
void ExportQuestFile(const std::string& path, const std::string& output, std::ostream& out);

// What an import makes of a JSON text: the bytes of the quest file, which the
// editor's own reading accepts, and the document's Name. A bad document
// raises EBadQuestJson naming the JSON path of the bad value, a text that is
// no JSON Exception; nothing touches the disk.
struct TImportedFile {
    std::vector<std::uint8_t> Bytes;
    std::string Name;
};
TImportedFile QuestFileOfJson(std::string_view text);

// Builds a quest file from the JSON document at input ("-": standard input)
// and writes it to output, or, when output is a folder, to NAME.qbn in it.
// A bad document or a refused file leaves output as it was.
void ImportQuestFile(const std::string& input, const std::string& output);
