#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

// Writes lines as the database writes them, "0x%08lX\t%s\n", through a buffer
// of its own; remembers whether any write failed. The file is not owned.
class CHashLineWriter {
  public:
    explicit CHashLineWriter(std::FILE* file);

    void Line(std::uint32_t hash, std::string_view text);
    // Writes what is buffered; false when anything failed to reach the file.
    bool Finish();

  private:
    void Flush();
    void Write(const char* bytes, std::size_t size);

    std::FILE* FFile;
    std::vector<char> FBuffer;
    std::size_t FUsed = 0;
    bool FWritten = true;
};
