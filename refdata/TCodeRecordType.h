#pragma once

#include <array>
#include <cstdint>
#include <string>

class CTextReader;

// One code-record type of CodeList.dat: its number, how many sub-records a
// Code record of the type uses, the type code of each of the five, and the
// texts shown for it.
class TCodeRecordType {
  public:
    static constexpr std::size_t MaxWordLength = 255;

    std::uint32_t Number = 0;
    std::uint16_t SubRecordCount = 0;
    // 1 constant, 2 unspecified, otherwise a quest-file section number.
    std::array<std::uint8_t, 5> SubRecordTypes{};
    // "0x" and the number in upper-case hex (at least two digits), a blank,
    // then every name word followed by one blank.
    std::string Name;
    // A blank, then every description word followed by one blank.
    std::string Description;

    // Reads one record: the hexadecimal number, the decimal count and five
    // decimal codes, the name words up to a lone "|", the description words up
    // to a lone "|", then the white space after it. Raises "Error while reading
    // Code List Data file." when a number is missing, a word list is not closed
    // before the end of the file, or a word is longer than MaxWordLength.
    void Read(CTextReader& stream);
};
