#pragma once

#include "QuestJson.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// ImportQuest for a document in the form export writes (plain unsigned numbers,
// a name of printable ASCII, no field twice), read straight from its text
// many times faster; nothing for any other document, which ReadQuestJson and
// ImportQuest then read, accepting or refusing it with their messages. What
// both accept, they build alike.
std::optional<TImportedQuest> ImportQuestQuickly(std::string_view text);

// The same for a text read in pieces, so that it need not be held whole:
// read(buffer, size) puts up to size next bytes of the text in buffer and
// returns how many, 0 at the end.
using TReadPiece = std::function<std::size_t(char*, std::size_t)>;
std::optional<TImportedQuest> ImportQuestQuickly(const TReadPiece& read);
