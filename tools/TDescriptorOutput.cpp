/*
 * Gathers output in a buffer and hands it to the descriptor when text no longer fits, on a flush
 * and at destruction. FFailure links the methods: once WriteAll sets it, no later call writes
 * anything.
 */
#include "TDescriptorOutput.h"

#include "Process.h"

#include <cerrno>
#include <cstring>

namespace {
constexpr std::size_t BufferSize = 64 * 1024;
}

TDescriptorOutput::TDescriptorOutput(int fd) : FFd(fd), FBuffer(BufferSize) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

TDescriptorOutput::~TDescriptorOutput() {
    Drain();
}

bool TDescriptorOutput::WriteAll(const char* data, std::size_t size) {
    while (size > 0 && FFailure == 0) {
        const long long written = WriteToDescriptor(FFd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A short write is no failure: if 60 of 100 bytes go out, the loop continues with the
        // other 40. A result of 0 sets no errno, so EIO stands for it.
        if (written <= 0) {
            FFailure = written < 0 ? errno : EIO;
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return FFailure == 0;
}

bool TDescriptorOutput::Drain() {
    const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The buffer is emptied after a failure too, so its unwritten bytes are dropped, not retried.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return ok;
}

TDescriptorOutput::int_type TDescriptorOutput::overflow(int_type c) {
    if (!Drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TDescriptorOutput::xsputn(const char* text, std::streamsize count) {
    if (FFailure != 0)
        return 0;
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), text, size);
        pbump(static_cast<int>(size));
        return count;
    }
    // Draining first keeps the bytes in order; the text then bypasses the buffer.
    if (!Drain() || !WriteAll(text, size))
        return 0;
    return count;
}

int TDescriptorOutput::sync() {
    return Drain() ? 0 : -1;
}
