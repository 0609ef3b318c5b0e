#pragma once

#include <cstdint>

class CQBNFile;

// The page events of a quest window, as codes of the dispatcher. The values
// are fixed.
enum TSectionEvent : std::int8_t {
    seEnter = 0,
    seExit = 1,
    seDelete = 2,
    seInsert = 3,
    seOK = 4,
    seCancel = 5,
    seSelect = 6,
};

namespace QBN {

// Runs the section operation of event on section number section of file.
// A section the file does not have, or one without a page, and an event code
// outside seEnter..seSelect are reported in a message box and change nothing.
// Exceptions of the section operation pass through to the caller.
void EventDispatcher(CQBNFile& file, std::int8_t section, std::int8_t event);

} // namespace QBN
