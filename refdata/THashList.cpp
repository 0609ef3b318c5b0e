#include "THashList.h"

#include "AppPath.h"
#include "CHashLine.h"
#include "CHashStore.h"
#include "CTextReader.h"
#include "ComputeHash.h"
#include "Exception.h"
#include "MessageBox.h"
#include "NativeFiles.h"
#include "Parallel.h"
#include "SafeSave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A 1,000,000-entry database is some 25 MB; ten times that is no database.
const TTextFileKind HashListFile{"Hash List File damaged.", 256 * MiB};
const TTextFileKind UpdateFile{"Hash List Update File damaged.", 256 * MiB};
const TTextFileKind WordFile{"String file damaged.", 256 * MiB};

// Room for every entry a file of this size can hold when written as the
// database writes it (13 bytes at least), so staging never regrows. Address
// space is reserved, not memory; capped for absurd sizes.
std::size_t LinesAtMost(std::uint64_t size) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(size / 13 + 1, 1u << 24));
}

// Update files from this size on are parsed in parts, each on a thread of
// its own.
constexpr std::uint64_t ParseInPartsBytes = 1u << 20;

// One line of an update file as Merge takes it.
struct TUpdateLine {
    enum TProblem { None, TooLong, Uncarryable, BadHash };
    CHashLine Entry;
    TProblem Problem = None;
};

TUpdateLine CheckUpdateLine(std::string_view text) {
    TUpdateLine line;
    line.Entry = CHashLine::Parse(text);
    if (line.Entry.Kind == CHashLine::TKind::Uncarryable)
        line.Problem = TUpdateLine::Uncarryable;
    else if (line.Entry.Kind == CHashLine::TKind::Entry && line.Entry.Computed != line.Entry.Hash)
        line.Problem = TUpdateLine::BadHash;
    return line;
}

[[noreturn]] void RaiseForUpdateLine(const CTextReader& reader, const TUpdateLine& line,
                                     std::uint64_t lineNumber) {
    if (line.Problem == TUpdateLine::TooLong)
        reader.LineTooLongAt(lineNumber);
    if (line.Problem == TUpdateLine::Uncarryable)
        throw Exception("Cannot merge the Hash List Update File: on line " +
                        std::to_string(lineNumber) + " " + line.Entry.Problem + ".");
    throw Exception("Bad Hash value in Hash List file.");
}

// The rest of an update file read whole, cut into parts at line ends, and
// the parts' lines checked and gathered each on a thread of its own, as
// ReadLine and the loop in Merge would take them one by one: the same lines,
// numbers and first failure.
void ReadUpdateInParts(CTextReader& reader, std::size_t parts, std::uint64_t size,
                       CHashStore::TBatch& batch) {
    std::string content;
    content.reserve(static_cast<std::size_t>(size)); // the file's size: read without regrowing
    reader.ReadRest(content);
    std::vector<std::size_t> cut(parts + 1, content.size());
    cut[0] = 0;
    for (std::size_t p = 1; p < parts; ++p) {
        const std::size_t from = std::max(cut[p - 1], content.size() * p / parts);
        const std::size_t end = content.find('\n', from);
        cut[p] = end == std::string::npos ? content.size() : end + 1;
    }
    struct TPart {
        CHashStore::TBatch Batch;
        std::uint64_t Lines = 0; // up to the failure, if any
        TUpdateLine Failure;
    };
    std::vector<TPart> results(parts);
    InParallel(parts, [&](std::size_t p) {
        TPart& part = results[p];
        part.Batch.Reserve((cut[p + 1] - cut[p]) / 13 + 1);
        const char* at = content.data() + cut[p];
        const char* const end = content.data() + cut[p + 1];
        while (at < end) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', end - at));
            const char* lineEnd = newline ? newline : end;
            const std::string_view text(at, static_cast<std::size_t>(lineEnd - at));
            at = newline ? newline + 1 : end;
            ++part.Lines;
            TUpdateLine line;
            if (text.size() > MaxTextLineLength)
                line.Problem = TUpdateLine::TooLong;
            else
                line = CheckUpdateLine(text);
            if (line.Problem != TUpdateLine::None) {
                part.Failure = line;
                return;
            }
            if (line.Entry.Kind == CHashLine::TKind::Entry)
                part.Batch.Add(line.Entry.Hash, line.Entry.Text);
        }
    });
    std::uint64_t lines = 0;
    for (TPart& part : results) {
        lines += part.Lines;
        if (part.Failure.Problem != TUpdateLine::None)
            RaiseForUpdateLine(reader, part.Failure, lines);
    }
    std::size_t entries = 0;
    for (const TPart& part : results)
        entries += part.Batch.Size();
    batch.Reserve(entries);
    for (TPart& part : results)
        batch.Append(std::move(part.Batch));
}

// Settles a store's pending entries (CHashStore::Settle) on a thread of its
// own while a save waits for the disk, or here when there is no thread to be
// had or the save never got that far. Short of memory the entries stay
// pending, which every call of the store allows for.
class TSettling {
  public:
    explicit TSettling(CHashStore& store) : FStore(store) {}
    ~TSettling() {
        if (FThread.joinable())
            FThread.join();
        else
            Run();
    }
    TSettling(const TSettling&) = delete;
    TSettling& operator=(const TSettling&) = delete;

    void Start() {
        if (!FStore.Pending() || FThread.joinable())
            return;
        try {
            FThread = std::thread([this] { Run(); });
        } catch (...) {
            Run();
        }
    }

  private:
    void Run() noexcept {
        try {
            FStore.Settle();
        } catch (...) {
        }
    }

    CHashStore& FStore;
    std::thread FThread;
};

} // namespace

THashList::THashList(IMessageBox& messages) : THashList(DataFilePath("HashList.hld"), messages) {}

THashList::THashList(std::string dataFile, IMessageBox& messages)
    : FDataFile(std::move(dataFile)), FMessages(messages), FStore(std::make_unique<CHashStore>()) {
    LoadFile();
}

THashList::~THashList() = default;

const char* THashList::StringProblem(std::string_view text) {
    if (text.empty())
        return "the string is empty";
    for (char c : text)
        if (IsTextSpace(c))
            return "the string contains a blank, tab or line break";
    if (std::memchr(text.data(), '\0', text.size()))
        return "the string contains a zero byte";
    if (text.size() > MaxStringLength)
        return "the string is longer than 99 bytes";
    return nullptr;
}

std::uint32_t THashList::Count() const {
    return static_cast<std::uint32_t>(FStore->Count());
}

void THashList::ForEach(const std::function<void(const CHashListItem&)>& visit) const {
    FStore->Visit(visit);
}

void THashList::LoadFile() {
    CTextReader reader;
    if (!reader.Open(FDataFile, HashListFile)) {
        Clear();
        FMessages.Show(WithReason("Could not find Hash List Data File :\n" + FDataFile, reader),
                       "Open Hash List", TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    auto loaded = std::make_unique<CHashStore>();
    CHashStore::TBatch batch;
    batch.Reserve(LinesAtMost(reader.Size()));
    std::uint32_t previous = 0;
    std::string_view text;
    while (reader.ReadLine(text)) {
        const CHashLine line = CHashLine::Parse(text);
        if (line.Kind != CHashLine::TKind::Entry)
            continue;
        if (line.Computed != line.Hash)
            throw Exception("Bad Hash value in Hash List file.");
        if (line.Hash < previous)
            throw Exception("Hash List File not sorted.");
        batch.Add(line.Hash, line.Text);
        previous = line.Hash;
    }
    loaded->InsertMany(std::move(batch), true);
    FStore = std::move(loaded);
}

void THashList::SaveFile() const {
    TSettling settling(*FStore);
    const auto write = [this, &settling](const std::string& path) {
        // LF line ends on every system (no text mode), so the database is
        // the same file wherever it was saved; the reader takes CR LF too.
        std::FILE* file = OpenFile(path, "wb");
        if (!file)
            throw Exception("Unable to open Hash List save file.");
        bool written = FStore->WriteLines(file);
        // Every line is formatted: the store may change while the file
        // goes to the disk.
        settling.Start();
        // On the disk before it replaces the old database, so that a crash
        // leaves one whole file or the other.
        if (std::ferror(file) || !FlushToDisk(file))
            written = false;
        if (std::fclose(file) != 0)
            written = false;
        if (!written)
            throw Exception("Unable to write Hash List save file.");
    };

    bool writerCalled = false;
    try {
        ReplaceFileSafely(FDataFile, [&](const std::string& tempPath) {
            writerCalled = true;
            write(tempPath);
        });
    } catch (const Exception&) {
        // No temporary file could be made beside DataFile: to the user that
        // is a save file that cannot be opened.
        if (!writerCalled)
            throw Exception("Unable to open Hash List save file.");
        throw;
    }
}

bool THashList::AddItem(std::uint32_t hash, std::string_view text) {
    return FStore->Insert(hash, text);
}

void THashList::AddString(std::string_view text) {
    if (const char* problem = StringProblem(text))
        throw Exception(std::string("Cannot add to the Hash List: ") + problem + ".");
    AddItem(ComputeHash(text), text);
    SaveFile();
}

void THashList::Merge(const std::string& path) {
    const std::uint32_t previousCount = Count();
    CTextReader reader;
    if (!reader.Open(path, UpdateFile)) {
        FMessages.Show(WithReason("Could not open Hash List Update File :\n" + path, reader),
                       "Merge Hash List", TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    // Every line is checked before the database takes any of them: the batch
    // keeps its strings apart until then.
    CHashStore::TBatch batch;
    const std::uint64_t size = reader.Size();
    const std::size_t parts = size < ParseInPartsBytes ? 1 : HelperThreads() + 1;
    if (parts > 1) {
        ReadUpdateInParts(reader, parts, size, batch);
    } else {
        batch.Reserve(LinesAtMost(size));
        std::string_view text;
        std::uint64_t lineNumber = 0;
        while (reader.ReadLine(text)) {
            ++lineNumber;
            const TUpdateLine line = CheckUpdateLine(text);
            if (line.Problem != TUpdateLine::None)
                RaiseForUpdateLine(reader, line, lineNumber);
            if (line.Entry.Kind == CHashLine::TKind::Entry)
                batch.Add(line.Entry.Hash, line.Entry.Text);
        }
    }
    reader.Close();
    const std::size_t read = batch.Size();
    // Put among the others while the save waits for the disk.
    FStore->InsertMany(std::move(batch), false, true);
    FMessages.Show("Update File with " + std::to_string(read) +
                       " references read.\nNew database Size = " + std::to_string(Count()) +
                       " (previous size was " + std::to_string(previousCount) + ").",
                   "Open Hash List", TMsgIcon::Warning, TMsgButtons::OK);
    SaveFile();
}

std::string THashList::Lookup(std::uint32_t hash) const {
    std::string joined;
    if (!FStore->Join(hash, joined))
        return "(Unknown)";
    return joined;
}

void THashList::FillStrings(std::vector<std::string>& list) const {
    FStore->Visit([&](const CHashListItem& item) { list.emplace_back(item.Text); });
}

void THashList::LoadWordFile(const std::string& path) {
    CTextReader reader;
    if (!reader.Open(path, WordFile))
        throw Exception(WithReason("Unable to open string file.", reader, " "));
    auto loaded = std::make_unique<CHashStore>();
    CHashStore::TBatch batch;
    std::string word;
    for (;;) {
        const CTextReader::TWord result = reader.ReadWord(word, MaxStringLength);
        if (result == CTextReader::TWord::End)
            break;
        if (result == CTextReader::TWord::TooLong || StringProblem(word))
            continue;
        batch.Add(ComputeHash(word), word);
    }
    loaded->InsertMany(std::move(batch), false);
    FStore = std::move(loaded);
}

void THashList::Clear() {
    FStore = std::make_unique<CHashStore>();
}
