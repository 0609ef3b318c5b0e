#pragma once

#include <ostream>
#include <string>

// The export and import commands. Failures raise Exception with a message for
// the user; neither leaves a half-written file behind.

// Writes the quest file at path as JSON to output (replaced only when
// complete), or to out when output is empty.
void ExportQuestFile(const std::string& path, const std::string& output, std::ostream& out);

// Builds a quest file from the JSON document at input ("-": standard input)
// and writes it to output, or, when output is a folder, to NAME.qbn in it.
// The file is replaced only once the editor's own reading accepts what was
// written; a bad document or a refused file leaves output as it was.
void ImportQuestFile(const std::string& input, const std::string& output);
