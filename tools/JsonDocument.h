#pragma once

#include "QuestJson.h"

#include <cstddef>
#include <string>
#include <string_view>

// How deeply a quest document nests: the document, a section, a record, its
// SubRecords, a sub-record.
constexpr std::size_t QuestJsonDepth = 5;

// Reads a JSON text that is to be a quest document. Built in one pass over
// the text without recursion, refusing before anything deeper is built:
// - nesting deeper than maxDepth objects and arrays;
// - a field name given twice in one object, which a reader would otherwise
//   settle silently by keeping one of the values;
// - a number too large for any number type (1e400).
// Each raises EBadQuestJson naming the JSON path. A text that is no JSON at
// all raises Exception "not a JSON document: " and the parser's reason.
TJson ReadQuestJson(std::string_view text, std::size_t maxDepth = QuestJsonDepth);

// Text for a message: at most about 60 bytes of it, and how long it is in all
// when it had to be cut, so that a huge value is not echoed whole.
std::string ShownText(std::string_view text);
// A value as JSON text, cut as above.
std::string ShownValue(const TJson& value);
