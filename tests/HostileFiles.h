#pragma once

// What a hostile user puts where a program expects one of its files: things
// that are no regular file, a line without end, a file of absurd size. FIFOs
// and sockets are made in the test's own folder; devices are reached only
// through links to /dev/zero and /dev/null. Large files are sparse, so they
// cost no disk and no time.

#include "TestSystem.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class THostile { Fifo, LinkToZero, LinkToNull, Folder, Socket, LongLine, Huge };

struct THostileCase {
    const char* Name;
    THostile Kind;
};

// Why this system cannot make a kind (FIFOs, sockets and device nodes are
// POSIX things); null when it can.
inline const char* HostileUnavailable(THostile kind) {
    switch (kind) {
    case THostile::Fifo:
    case THostile::Socket:
    case THostile::LinkToZero:
    case THostile::LinkToNull:
        return HasSpecialFiles() ? nullptr : NoSpecialFiles;
    default:
        return nullptr;
    }
}

// Every kind this system can make, for the tables of the readers (a test of
// ReadableFile says which it leaves out).
inline const std::vector<THostileCase>& HostileCases() {
    static const std::vector<THostileCase> cases = [] {
        std::vector<THostileCase> made;
        for (const THostileCase& c : std::vector<THostileCase>{
                 {"Fifo", THostile::Fifo},
                 {"LinkToDevZero", THostile::LinkToZero},
                 {"LinkToDevNull", THostile::LinkToNull},
                 {"Folder", THostile::Folder},
                 {"Socket", THostile::Socket},
                 {"OverLongLine", THostile::LongLine},
                 {"AbsurdlyLarge", THostile::Huge},
             })
            if (!HostileUnavailable(c.Kind))
                made.push_back(c);
        return made;
    }();
    return cases;
}

// The reason the readers give for the kinds that are no regular file.
inline std::string HostileReason(THostile kind) {
    switch (kind) {
    case THostile::Fifo:
        return "it is a FIFO";
    case THostile::LinkToZero:
    case THostile::LinkToNull:
        return "it is a device";
    case THostile::Folder:
        return "it is a folder";
    case THostile::Socket:
        return "it is a socket";
    default:
        return {};
    }
}

// Whether the kind is a regular file that is damaged rather than refused.
inline bool IsDamagedFile(THostile kind) {
    return kind == THostile::LongLine || kind == THostile::Huge;
}

// Puts a thing of that kind at path. LongLine writes longLine; Huge makes a
// sparse file of hugeSize bytes.
inline bool MakeHostile(THostile kind, const std::filesystem::path& path,
                        const std::string& longLine, std::uint64_t hugeSize) {
    std::error_code error;
    switch (kind) {
    case THostile::Fifo:
        return MakeFifo(path);
    case THostile::LinkToZero:
        return HasSpecialFiles() && MakeSymlink("/dev/zero", path);
    case THostile::LinkToNull:
        return HasSpecialFiles() && MakeSymlink("/dev/null", path);
    case THostile::Folder:
        return std::filesystem::create_directory(path, error);
    case THostile::Socket:
        return MakeSocket(path);
    case THostile::LongLine: {
        std::ofstream out(path, std::ios::binary);
        out << longLine;
        return static_cast<bool>(out);
    }
    case THostile::Huge: {
        {
            std::ofstream create(path, std::ios::binary);
        }
        std::filesystem::resize_file(path, hugeSize, error);
        return !error;
    }
    }
    return false;
}

// The type and size of what stands at path, without following a link, to
// show that nothing was written over it.
struct TFileSnapshot {
    std::filesystem::file_type Type = std::filesystem::file_type::none;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time{};

    static TFileSnapshot Of(const std::filesystem::path& path) {
        std::error_code error;
        TFileSnapshot snapshot;
        snapshot.Type = std::filesystem::symlink_status(path, error).type();
        if (snapshot.Type == std::filesystem::file_type::regular) {
            snapshot.Size = std::filesystem::file_size(path, error);
            snapshot.Time = std::filesystem::last_write_time(path, error);
        }
        return snapshot;
    }
    bool operator==(const TFileSnapshot&) const = default;
};

// Ends the test process if a reader waits or runs on: a test of these cases
// must pass at once, and a regression must not hang the suite or fill the
// memory while it runs.
class TNoWaiting {
  public:
    explicit TNoWaiting(unsigned seconds = 5)
        : FWatch([this, seconds] {
              std::unique_lock<std::mutex> lock(FMutex);
              if (!FDone.wait_for(lock, std::chrono::seconds(seconds), [this] { return FOver; })) {
                  std::fputs("a reader waited or ran on past its time\n", stderr);
                  std::_Exit(124);
              }
          }) {}
    ~TNoWaiting() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FOver = true;
        }
        FDone.notify_one();
        FWatch.join();
    }
    TNoWaiting(const TNoWaiting&) = delete;
    TNoWaiting& operator=(const TNoWaiting&) = delete;

  private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FOver = false;
    std::thread FWatch;
};
