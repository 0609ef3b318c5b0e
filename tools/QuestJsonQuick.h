#pragma once

#include "QuestJson.h"

#include <optional>
#include <string_view>

// ImportQuest for a document in the form export writes (plain unsigned numbers,
// a name of printable ASCII, no field twice), read straight from its text
// many times faster; nothing for any other document, which ReadQuestJson and
// ImportQuest then read, accepting or refusing it with their messages. What
// both accept, they build alike.
std::optional<TImportedQuest> ImportQuestQuickly(std::string_view text);
