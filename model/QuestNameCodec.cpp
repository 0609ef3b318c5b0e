#include "QuestNameCodec.h"

#include <algorithm>

namespace {

bool IsOneOf(char c, std::string_view accepted) {
    return accepted.find(c) != std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSingleByte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

} // namespace

std::string UpperQuestName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::optional<std::string> QuestNameFault(std::string_view name) {
    // Comes first because the tests below index up to name[5] without looking at the size again.
    if (name.size() != QuestNameLength || !std::all_of(name.begin(), name.end(), IsSingleByte))
        return "Bad Length.";
    if (name[1] != '0')
        return "No Zero at 2nd rank." + std::string(name);
    if (!IsOneOf(name[4], "01X"))
        return "5th char not valid.";
    if (!IsOneOf(name[2], "ABC0"))
        return "Unknown PC Status Letter.";
    if (name[5] != 'Y' && name[5] != 'B' && !IsDigit(name[5]))
        return "Unknown Given Letter.";
    return std::nullopt;
}

void CheckQuestName(std::string_view name) {
    if (std::optional<std::string> reason = QuestNameFault(name))
        throw EBadQuestName(*reason);
}

bool HasDigitQuestNumber(std::string_view name) {
    return name.size() == QuestNameLength && IsDigit(name[6]) && IsDigit(name[7]);
}

std::string AssembleQuestName(const CQuestNameParts& parts) {
    auto orDefault = [](char part, char fallback) { return part != '\0' ? part : fallback; };
    std::string name = "00000000";
    name[0] = orDefault(parts.GuildType, DefaultGuildType);
    name[2] = orDefault(parts.PCStatus, DefaultPCStatus);
    name[3] = orDefault(parts.MinLevel, DefaultMinLevel);
    name[4] = orDefault(parts.FifthChar, DefaultFifthChar);
    name[5] = orDefault(parts.Given, DefaultGiven);
    if (parts.Number.size() == 2)
        name.replace(6, 2, parts.Number);
    else
        name.replace(6, 2, UnknownQuestNumber);
    return name;
}
