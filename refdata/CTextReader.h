#pragma once

#include "ReadableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// White space as the C library's formatted reading sees it in the "C" locale.
constexpr bool IsTextSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What a reader takes from one kind of file: its largest size, and the text
// that begins the message when a file is beyond the limits.
struct TTextFileKind {
    std::string Damaged; // "Hash List File damaged."
    std::uint64_t MaxSize;
};

// Buffered reading of one text file, by lines or by blank-delimited words, for
// the reference-data readers. Nothing is ever written past a fixed buffer. A
// read error after a successful Open raises Exception "Unable to read file : "
// + path. A file larger than its kind allows, or a line longer than
// MaxTextLineLength, raises Exception with the kind's Damaged text and the
// reason ("Line 12 is longer than 65536 bytes"): such a file is damaged.
class CTextReader {
  public:
    CTextReader();
    ~CTextReader();
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    // Opens a file for reading when it is a regular file (CReadableFile);
    // false when it is missing or refused, Refusal() telling why. A file
    // larger than kind.MaxSize raises.
    bool Open(const std::string& path,
              const TTextFileKind& kind = {"Text file damaged.", 256 * MiB});
    void Close();
    // Why the last Open failed, in words; Missing(): there was no file.
    const std::string& Refusal() const { return FRefusal; }
    bool Missing() const { return FMissing; }
    // The size of the file open, when it was opened.
    std::uint64_t Size() const { return FSize; }

    // The next line without its '\n' (a '\r' before it stays: callers treat it
    // as white space); false at the end of the file. The view stays valid until
    // the next read.
    bool ReadLine(std::string_view& line);

    // Appends every byte not read yet to content, to the end of the file.
    void ReadRest(std::string& content);
    // Raises what ReadLine raises for a line over MaxTextLineLength, for the
    // line of this number (from 1) in the file.
    [[noreturn]] void LineTooLongAt(std::uint64_t lineNumber) const;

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
    [[noreturn]] void LineTooLong() const;
    void CheckLineLength() const;

    std::FILE* FFile = nullptr;
    std::string FPath;
    std::string FDamaged;
    std::string FRefusal;
    bool FMissing = false;
    std::uint64_t FSize = 0;
    std::uint64_t FNewlines = 0;  // line ends consumed: the current line is number + 1
    std::uint64_t FBase = 0;      // file offset of FBuffer[0]
    std::uint64_t FLineStart = 0; // file offset where the current line began (word reading)
    std::vector<char> FBuffer;
    std::size_t FPos = 0;
    std::size_t FEnd = 0;
    std::string FSpill; // a line that crosses a buffer boundary
};

// A message about a file Open did not open, then why in a sentence of its
// own after separator, unless the file is simply not there.
std::string WithReason(std::string message, const CTextReader& reader,
                       const char* separator = "\n");
