#pragma once

#include <streambuf>
#include <vector>

// A stream buffer writing to a file descriptor (standard output), which
// keeps the system's reason for the first write that failed. After a
// failure every further write fails too, so the stream goes bad and stays
// bad, and the caller can say why instead of exiting as if all was written.
class TDescriptorOutput : public std::streambuf {
  public:
    explicit TDescriptorOutput(int fd);
    ~TDescriptorOutput() override;
    TDescriptorOutput(const TDescriptorOutput&) = delete;
    TDescriptorOutput& operator=(const TDescriptorOutput&) = delete;

    // errno of the first failed write; 0 while all went well.
    int Failure() const { return FFailure; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool Drain();
    bool WriteAll(const char* data, std::size_t size);

    int FFd;
    int FFailure = 0;
    std::vector<char> FBuffer;
};
