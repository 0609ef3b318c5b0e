/*
 * Opens regular files for reading under a size limit and owns the stream until it is closed,
 * released or moved away. The constructor turns the outcome of OpenRegularForReading into a state
 * and a reason, and ReadWholeFile builds on it to load a file in blocks.
 */
#include "ReadableFile.h"

#include "ReadableFileSystem.h"

#include <cctype>
#include <utility>

CReadableFile::CReadableFile(const std::string& path, std::uint64_t maxSize) {
    TSystemOpened opened = OpenRegularForReading(path);
    if (!opened.File) {
        FState = opened.Missing ? TState::Missing : TState::Refused;
        FReason = std::move(opened.Reason);
        return;
    }
    FSize = opened.Size;
    if (FSize > maxSize) {
        // Closed here because FFile has not taken the stream yet, so the destructor would not
        // close it.
        std::fclose(opened.File);
        FState = TState::TooLarge;
        FReason = "it is larger than " + SizeInWords(maxSize);
        return;
    }
    FFile = opened.File;
    FState = TState::Open;
}

CReadableFile::~CReadableFile() {
    Close();
}

// The source is left Closed with a null stream, so only one of the two objects closes the file.
CReadableFile::CReadableFile(CReadableFile&& other) noexcept
    : FState(std::exchange(other.FState, TState::Closed)),
      FFile(std::exchange(other.FFile, nullptr)), FSize(other.FSize),
      FReason(std::move(other.FReason)) {}

CReadableFile& CReadableFile::operator=(CReadableFile&& other) noexcept {
    if (this != &other) {
        // The stream held so far must be closed before its pointer is overwritten.
        Close();
        FState = std::exchange(other.FState, TState::Closed);
        FFile = std::exchange(other.FFile, nullptr);
        FSize = other.FSize;
        FReason = std::move(other.FReason);
    }
    return *this;
}

std::FILE* CReadableFile::Release() {
    FState = TState::Closed;
    return std::exchange(FFile, nullptr);
}

void CReadableFile::Close() {
    if (FFile)
        std::fclose(FFile);
    FFile = nullptr;
    // Missing, Refused and TooLarge survive a Close, so the cause of a failed opening can still be
    // read.
    if (FState == TState::Open)
        FState = TState::Closed;
}

CReadableFile::TState ReadWholeFile(const std::string& path, std::uint64_t maxSize,
                                    std::string& content, std::string& reason) {
    using TState = CReadableFile::TState;
    CReadableFile file(path, maxSize);
    if (!file.IsOpen()) {
        reason = file.Reason();
        return file.State();
    }
    // Cleared only after a successful opening; a failed one leaves the caller's content alone. A
    // failure further down leaves the part read so far.
    content.clear();
    char block[64 * 1024];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file.File())) > 0) {
        // The file may grow after it was opened: the limit holds all the same.
        if (content.size() + got > maxSize) {
            reason = "it is larger than " + SizeInWords(maxSize);
            return TState::TooLarge;
        }
        content.append(block, got);
    }
    // fread returns 0 both at the end and on an error, so the loop alone cannot tell them apart.
    if (std::ferror(file.File())) {
        reason = "it cannot be read";
        return TState::Refused;
    }
    return TState::Open;
}

std::string ReasonSentence(const std::string& reason) {
    std::string sentence = reason;
    // The cast matters for UTF-8 bytes: toupper is undefined for negative char values.
    if (!sentence.empty())
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    if (sentence.empty() || sentence.back() != '.')
        sentence += '.';
    return sentence;
}

std::string SizeInWords(std::uint64_t bytes) {
    // Zero is a multiple of MiB too, but reads as "0 bytes"; 1572864, one and a half MiB, stays in
    // bytes.
    if (bytes != 0 && bytes % MiB == 0)
        return std::to_string(bytes / MiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}
