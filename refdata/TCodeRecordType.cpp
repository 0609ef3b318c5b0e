#include "TCodeRecordType.h"

#include "CTextReader.h"
#include "Exception.h"
#include "HexDigits.h"

#include <cstdio>

namespace {

[[noreturn]] void ReadError() {
    throw Exception("Error while reading Code List Data file.");
}

// As "%08lX": white space, then one to eight hexadecimal digits.
bool ScanHex(CTextReader& stream, std::uint32_t& value) {
    stream.SkipSpace();
    value = 0;
    int digits = 0;
    for (; digits < 8; ++digits) {
        const int digit = HexDigitValue(stream.Peek());
        if (digit < 0)
            break;
        stream.Get();
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return digits > 0;
}

// As "%d": white space, an optional sign, then decimal digits. The value wraps
// modulo 2^32 rather than overflow; callers keep the low bits of the field.
bool ScanDecimal(CTextReader& stream, std::uint32_t& value) {
    stream.SkipSpace();
    bool negative = false;
    if (stream.Peek() == '+' || stream.Peek() == '-')
        negative = stream.Get() == '-';
    value = 0;
    bool any = false;
    while (stream.Peek() >= '0' && stream.Peek() <= '9') {
        value = value * 10 + static_cast<std::uint32_t>(stream.Get() - '0');
        any = true;
    }
    if (negative)
        value = 0u - value;
    return any;
}

// Appends words, each followed by one blank, up to the lone closing "|",
// starting with `first`.
void ReadWordList(CTextReader& stream, std::string first, std::string& text) {
    std::string word = std::move(first);
    for (;;) {
        text += word;
        text += ' ';
        if (stream.ReadWord(word, TCodeRecordType::MaxWordLength) != CTextReader::TWord::Word)
            ReadError();
        if (word == "|")
            return;
    }
}

} // namespace

void TCodeRecordType::Read(CTextReader& stream) {
    std::uint32_t fields[7];
    if (!ScanHex(stream, fields[0]))
        ReadError();
    for (int field = 1; field < 7; ++field)
        if (!ScanDecimal(stream, fields[field]))
            ReadError();
    Number = fields[0];
    SubRecordCount = static_cast<std::uint16_t>(fields[1]);
    for (std::size_t code = 0; code < SubRecordTypes.size(); ++code)
        SubRecordTypes[code] = static_cast<std::uint8_t>(fields[2 + code]);

    char number[16];
    std::snprintf(number, sizeof number, "0x%02lX", static_cast<unsigned long>(Number));
    Name.clear();
    ReadWordList(stream, number, Name);
    Description.clear();
    ReadWordList(stream, std::string(), Description);
    stream.SkipSpace();
}
