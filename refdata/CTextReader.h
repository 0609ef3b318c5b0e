#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// White space as the C library's formatted reading sees it in the "C" locale.
constexpr bool IsTextSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Buffered reading of one text file, by lines or by blank-delimited words, for
// the reference-data readers. Lines and words may be of any length; nothing is
// ever written past a fixed buffer. A read error after a successful Open raises
// Exception "Unable to read file : " + path.
class CTextReader {
  public:
    CTextReader();
    ~CTextReader();
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    // Opens a file for reading in text mode; false when it cannot be opened
    // (missing, not permitted, or a folder).
    bool Open(const std::string& path);
    void Close();

    // The next line without its '\n' (a '\r' before it stays: callers treat it
    // as white space); false at the end of the file. The view stays valid until
    // the next read.
    bool ReadLine(std::string_view& line);

    // Next byte without consuming it, or -1 at the end of the file.
    int Peek();
    // Consumes and returns the next byte, or -1 at the end of the file.
    int Get();
    // Consumes every white-space byte up to the next other byte or the end.
    void SkipSpace();

    enum class TWord { Word, TooLong, End };
    // Skips white space, then consumes one run of non-white bytes. A run longer
    // than maxLength (> 0) is consumed whole and reported as TooLong; word then
    // holds its first maxLength bytes. End: no word before the end of the file.
    TWord ReadWord(std::string& word, std::size_t maxLength);

  private:
    bool Fill();

    std::FILE* FFile = nullptr;
    std::string FPath;
    std::vector<char> FBuffer;
    std::size_t FPos = 0;
    std::size_t FEnd = 0;
    std::string FSpill; // a line that crosses a buffer boundary
};
