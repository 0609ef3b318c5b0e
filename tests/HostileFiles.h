#pragma once

// What a hostile user puts where a program expects one of its files: things
// that are no regular file, a line without end, a file of absurd size. FIFOs
// and sockets are made in the test's own folder; devices are reached only
// through links to /dev/zero and /dev/null. Large files are sparse, so they
// cost no disk and no time.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

enum class THostile { Fifo, LinkToZero, LinkToNull, Folder, Socket, LongLine, Huge };

struct THostileCase {
    const char* Name;
    THostile Kind;
};

// Every kind, for the tables of the readers.
inline const std::vector<THostileCase>& HostileCases() {
    static const std::vector<THostileCase> cases = {
        {"Fifo", THostile::Fifo},
        {"LinkToDevZero", THostile::LinkToZero},
        {"LinkToDevNull", THostile::LinkToNull},
        {"Folder", THostile::Folder},
        {"Socket", THostile::Socket},
        {"OverLongLine", THostile::LongLine},
        {"AbsurdlyLarge", THostile::Huge},
    };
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

// A socket bound under a short name (socket paths are limited to about a
// hundred bytes), then moved into place.
inline bool MakeSocket(const std::filesystem::path& path) {
    const std::string shortName =
        "/tmp/lantern-socket-" + std::to_string(::getpid()) + "-" + path.filename().string();
    if (shortName.size() >= sizeof(sockaddr_un{}.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    shortName.copy(address.sun_path, shortName.size());
    ::unlink(shortName.c_str());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!bound)
        return false;
    std::error_code error;
    std::filesystem::rename(shortName, path, error);
    if (error)
        std::filesystem::remove(shortName, error);
    return std::filesystem::is_socket(path, error);
}

// Puts a thing of that kind at path. LongLine writes longLine; Huge makes a
// sparse file of hugeSize bytes.
inline bool MakeHostile(THostile kind, const std::filesystem::path& path,
                        const std::string& longLine, std::uint64_t hugeSize) {
    std::error_code error;
    switch (kind) {
    case THostile::Fifo:
        return ::mkfifo(path.c_str(), 0666) == 0;
    case THostile::LinkToZero:
        std::filesystem::create_symlink("/dev/zero", path, error);
        return !error;
    case THostile::LinkToNull:
        std::filesystem::create_symlink("/dev/null", path, error);
        return !error;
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
    explicit TNoWaiting(unsigned seconds = 5) { ::alarm(seconds); }
    ~TNoWaiting() { ::alarm(0); }
    TNoWaiting(const TNoWaiting&) = delete;
    TNoWaiting& operator=(const TNoWaiting&) = delete;
};
