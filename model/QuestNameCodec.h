#pragma once

#include "Exception.h"

#include <optional>
#include <string>
#include <string_view>

// The quest name: eight upper-case single-byte characters that encode the
// guild or type, a fixed zero, the player's status, a minimum level, a fifth
// character, how the quest is given and a two-digit number. It is also the
// quest file's base name, so names reach this code as the bytes of a file
// name (UTF-8 on Linux).

// Raised by CheckQuestName; the message is "EBadQuestName : " and the reason.
LANTERN_DECLARE_EXCEPTION(EBadQuestName);

constexpr std::size_t QuestNameLength = 8;

// What the name box puts in a part whose list holds no character.
constexpr char DefaultGuildType = 'A';
constexpr char DefaultPCStatus = 'A';
constexpr char DefaultMinLevel = '0';
constexpr char DefaultFifthChar = '0';
constexpr char DefaultGiven = 'Y';

// The number part of a name whose number is not two characters.
constexpr std::string_view UnknownQuestNumber = "??";

// Upper-cases the ASCII letters and leaves every other byte as it is. A byte
// above 0x7F belongs to a multi-byte character of the file name; changing it
// would garble the name, and such a name is never a standard one anyway.
std::string UpperQuestName(std::string_view name);

// The reason why an upper-cased name is not a standard quest name, or none.
// The first failing rule gives the reason:
//   1. not eight single-byte characters        "Bad Length."
//   2. position 2 is not "0"                   "No Zero at 2nd rank." + name
//   3. position 5 not one of 0 1 X             "5th char not valid."
//   4. position 3 not one of A B C 0           "Unknown PC Status Letter."
//   5. position 6 not Y, B or a digit          "Unknown Given Letter."
// Positions 1, 4, 7 and 8 are not looked at. A byte above 0x7F is part of a
// multi-byte character, so a name holding one fails rule 1 whatever its byte
// count.
std::optional<std::string> QuestNameFault(std::string_view name);

// Raises EBadQuestName with the reason of QuestNameFault, if any.
void CheckQuestName(std::string_view name);

// True when positions 7 and 8 are two decimal digits, the only number a
// two-digit edit can show unchanged.
bool HasDigitQuestNumber(std::string_view name);

// The parts of a name as the name box's sub-controls hold them; '\0' stands
// for a list that holds no character.
struct CQuestNameParts {
    char GuildType = DefaultGuildType;
    char PCStatus = DefaultPCStatus;
    char MinLevel = DefaultMinLevel;
    char FifthChar = DefaultFifthChar;
    char Given = DefaultGiven;
    std::string Number = "00";
};

// Assembles "G0PMFN##": a '\0' part takes its default, and a number that is
// not exactly two characters becomes "??".
std::string AssembleQuestName(const CQuestNameParts& parts);
