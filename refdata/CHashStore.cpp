#include "CHashStore.h"

#include "CHashLineWriter.h"
#include "Exception.h"
#include "NativeFiles.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace {

using TSlot = CHashStore::TSlot;

// Strings of one hash are ordered by length, then bytes: any order serves
// the duplicate check, and this one mostly decides without reading the bytes.
inline bool TextLess(const TSlot& a, const TSlot& b) {
    if (a.Length != b.Length)
        return a.Length < b.Length;
    // As memcmp orders them, eight bytes at a time: the strings are short,
    // and a call per comparison cost more than the comparing.
    std::size_t i = 0;
    for (; i + 8 <= a.Length; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.Bytes + i, 8);
        std::memcpy(&y, b.Bytes + i, 8);
        if (x != y)
            return __builtin_bswap64(x) < __builtin_bswap64(y);
    }
    for (; i < a.Length; ++i)
        if (a.Bytes[i] != b.Bytes[i])
            return static_cast<unsigned char>(a.Bytes[i]) < static_cast<unsigned char>(b.Bytes[i]);
    return false;
}

inline bool KeyLess(const TSlot& a, const TSlot& b) {
    return a.Hash != b.Hash ? a.Hash < b.Hash : TextLess(a, b);
}

// Compared inline, eight bytes at a time, as in TextLess: strings of one hash
// are often of one length.
inline bool SameText(const TSlot& a, const TSlot& b) {
    if (a.Length != b.Length)
        return false;
    std::size_t i = 0;
    for (; i + 8 <= a.Length; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.Bytes + i, 8);
        std::memcpy(&y, b.Bytes + i, 8);
        if (x != y)
            return false;
    }
    for (; i < a.Length; ++i)
        if (a.Bytes[i] != b.Bytes[i])
            return false;
    return true;
}

// List order: hash, then order of arrival.
inline bool ListLess(const TSlot& a, const TSlot& b) {
    return a.Hash != b.Hash ? a.Hash < b.Hash : a.Added < b.Added;
}

inline bool ArrivedBefore(const TSlot* a, const TSlot* b) {
    return a->Added < b->Added;
}

// Beyond this many comparisons for one hash, its strings are searched in a
// sorted copy instead of one by one: a crafted file of many strings of one
// hash stays n log n.
constexpr std::size_t ScanLimit = 256;

// The strings one hash already holds, to tell whether another is among them.
class TKnownTexts {
  public:
    void Clear() {
        FTexts.clear();
        FSorted = false;
    }
    void Add(const TSlot* slot) { FTexts.push_back(slot); }
    // Before the first Holds of `probes` strings.
    void Prepare(std::size_t probes) {
        FSorted = FTexts.size() * probes > ScanLimit;
        if (FSorted)
            std::sort(FTexts.begin(), FTexts.end(),
                      [](const TSlot* a, const TSlot* b) { return TextLess(*a, *b); });
    }
    bool Holds(const TSlot& probe) const {
        if (!FSorted) {
            for (const TSlot* known : FTexts)
                if (SameText(*known, probe))
                    return true;
            return false;
        }
        const auto at =
            std::lower_bound(FTexts.begin(), FTexts.end(), &probe,
                             [](const TSlot* a, const TSlot* b) { return TextLess(*a, *b); });
        return at != FTexts.end() && SameText(**at, probe);
    }

  private:
    std::vector<const TSlot*> FTexts;
    bool FSorted = false;
};

[[noreturn]] void NoMemoryForItem() {
    throw Exception("Unable to allocate new list item");
}

// First position in [first, last) whose value is not below hash, or last.
// Branch-free: the loads are the cost, not the compares.
std::size_t LowerBound(const std::uint32_t* values, std::size_t first, std::size_t last,
                       std::uint32_t hash) {
    if (first == last)
        return last;
    const std::uint32_t* base = values + first;
    std::size_t length = last - first;
    while (length > 1) {
        const std::size_t half = length / 2;
        base = base[half] < hash ? base + half : base;
        length -= half;
    }
    return static_cast<std::size_t>(base - values) + (*base < hash ? 1 : 0);
}

std::size_t FenceCount(std::size_t entries, std::size_t step) {
    return (entries + step - 1) / step;
}

// Orders the batch by hash, keeping the order of arrival among equal hashes:
// four stable counting passes, a byte of the hash each, in linear time where a
// comparison sort of an update file was a third of a merge.
void SortByHash(std::vector<TSlot>& batch) {
    if (batch.size() < 256) {
        std::stable_sort(batch.begin(), batch.end(),
                         [](const TSlot& a, const TSlot& b) { return a.Hash < b.Hash; });
        return;
    }
    std::vector<TSlot> spare(batch.size());
    for (int shift = 0; shift < 32; shift += 8) {
        std::size_t counts[257] = {};
        for (const TSlot& slot : batch)
            ++counts[((slot.Hash >> shift) & 0xFF) + 1];
        if (counts[((batch.front().Hash >> shift) & 0xFF) + 1] == batch.size())
            continue; // every hash has this byte alike: the pass would change nothing
        for (int b = 1; b <= 256; ++b)
            counts[b] += counts[b - 1];
        for (const TSlot& slot : batch)
            spare[counts[(slot.Hash >> shift) & 0xFF]++] = slot;
        batch.swap(spare);
    }
}

// Keeps, of exact duplicates, the first to arrive. The batch is in list
// order, and stays so.
void DropDuplicates(std::vector<TSlot>& batch) {
    TKnownTexts known;
    auto kept = batch.begin();
    for (auto run = batch.begin(); run != batch.end();) {
        auto runEnd = std::next(run);
        while (runEnd != batch.end() && runEnd->Hash == run->Hash)
            ++runEnd;
        const auto count = static_cast<std::size_t>(runEnd - run);
        if (count == 1) {
            if (kept != run) // nothing dropped yet: nothing to move
                *kept = *run;
            ++kept;
        } else if (count * count <= ScanLimit) {
            const auto runKept = kept;
            for (auto next = run; next != runEnd; ++next) {
                bool seen = false;
                for (auto earlier = runKept; earlier != kept && !seen; ++earlier)
                    seen = SameText(*earlier, *next);
                if (!seen)
                    *kept++ = *next;
            }
        } else {
            // Sorted by string then arrival, a duplicate follows the first of
            // its string; marked, then dropped in place.
            std::vector<std::size_t> order(count);
            for (std::size_t n = 0; n < count; ++n)
                order[n] = n;
            const auto first = run;
            std::sort(order.begin(), order.end(), [first](std::size_t a, std::size_t b) {
                if (TextLess(first[a], first[b]))
                    return true;
                return !TextLess(first[b], first[a]) && a < b;
            });
            std::vector<char> drop(count, 0);
            for (std::size_t n = 1; n < count; ++n)
                drop[order[n]] = SameText(first[order[n]], first[order[n - 1]]) ? 1 : 0;
            for (std::size_t n = 0; n < count; ++n)
                if (!drop[n])
                    *kept++ = first[n];
        }
        run = runEnd;
    }
    batch.erase(kept, batch.end());
}

} // namespace

bool CHashStore::TOrder::operator()(const TSlot& a, const TSlot& b) const {
    return KeyLess(a, b);
}

CHashStore::CHashStore() : FArena(64 * 1024) {}

std::string_view CHashStore::Keep(std::string_view text) {
    try {
        // Strings are carved from blocks of the arena here: a call into the
        // arena per string was a tenth of a load.
        const std::size_t size = text.size() + 1;
        if (FBlockLeft < size) {
            const std::size_t block = std::max<std::size_t>(size, 64 * 1024);
            FBlock = static_cast<char*>(FArena.allocate(block, 1));
            FBlockLeft = block;
        }
        char* copy = FBlock;
        FBlock += size;
        FBlockLeft -= size;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return std::string_view(copy, text.size());
    } catch (const std::bad_alloc&) {
        throw Exception("No memory left to store Hash String.");
    }
}

void CHashStore::Stage(std::vector<TSlot>& batch, std::uint32_t hash, std::string_view text) {
    const std::string_view kept = Keep(text);
    try {
        batch.push_back(TSlot::Make(hash, kept, 0));
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
}

bool CHashStore::Insert(std::uint32_t hash, std::string_view text) {
    const TSlot probe = TSlot::Make(hash, text, 0);
    if (InBase(probe) || FDelta.count(probe) != 0)
        return false;
    const TSlot slot = TSlot::Make(hash, Keep(text), FAdded);
    try {
        FDelta.insert(slot);
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
    ++FAdded;
    return true;
}

void CHashStore::InsertMany(std::vector<TSlot>&& batch, bool sortedByHash) {
    for (TSlot& slot : batch)
        slot.Added = FAdded++;
    if (!sortedByHash)
        SortByHash(batch);
    DropDuplicates(batch);
    // Everything that can fail comes before the first change.
    try {
        std::vector<TSlot> incoming = NewWithDelta(std::move(batch));
        const std::size_t total = FSlots.size() + incoming.size();
        FSlots.reserve(total);
        FHashes.reserve(total);
        FFences.reserve(FenceCount(total, FenceStep));
        if (FSlots.empty()) {
            FSlots.swap(incoming);
            FHashes.resize(FSlots.size());
            for (std::size_t n = 0; n < FSlots.size(); ++n)
                FHashes[n] = FSlots[n].Hash;
        } else {
            MergeFromTheBack(incoming);
        }
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
    FDelta.clear();
    FFences.resize(FenceCount(FSlots.size(), FenceStep));
    for (std::size_t n = 0; n < FFences.size(); ++n)
        FFences[n] = FHashes[n * FenceStep];
}

bool CHashStore::Join(std::uint32_t hash, std::string& joined) const {
    const std::size_t first = FirstAtOrAbove(hash);
    std::size_t last = first;
    while (last < FHashes.size() && FHashes[last] == hash)
        ++last;
    auto delta = FDelta.empty() ? FDelta.end() : FDelta.lower_bound(hash);
    const bool inDelta = delta != FDelta.end() && delta->Hash == hash;
    if (last == first && !inDelta)
        return false;
    if (last - first == 1 && !inDelta) {
        joined = FSlots[first].Text();
        return true;
    }
    // A hash rarely has more than a handful of strings: no heap for those.
    std::array<const TSlot*, 16> few;
    std::vector<const TSlot*> many;
    std::size_t count = 0;
    const auto add = [&](const TSlot* slot) {
        if (count < few.size()) {
            few[count] = slot;
        } else {
            if (many.empty())
                many.assign(few.begin(), few.end());
            many.push_back(slot);
        }
        ++count;
    };
    for (std::size_t n = first; n < last; ++n)
        add(&FSlots[n]);
    const std::size_t fromBase = count;
    for (; delta != FDelta.end() && delta->Hash == hash; ++delta)
        add(&*delta);
    const TSlot** const begin = many.empty() ? few.data() : many.data();
    const TSlot** const end = begin + count;
    // The base's are in list order already; the delta's arrived after them.
    std::sort(begin + fromBase, end, ArrivedBefore);
    std::size_t length = 2 * (count - 1);
    for (const TSlot** match = begin; match != end; ++match)
        length += (*match)->Length;
    joined.clear();
    joined.reserve(length);
    for (const TSlot** match = begin; match != end; ++match) {
        if (match != begin)
            joined += ", ";
        joined += (*match)->Text();
    }
    return true;
}

// A lookup runs at every keystroke in a hash field: the fences, small enough
// to stay in cache, narrow the search to one block of FenceStep hashes.
std::size_t CHashStore::FirstAtOrAbove(std::uint32_t hash) const {
    const std::size_t fence = LowerBound(FFences.data(), 0, FFences.size(), hash);
    if (fence == 0)
        return 0;
    const std::size_t last = std::min(fence * FenceStep, FHashes.size());
    return LowerBound(FHashes.data(), (fence - 1) * FenceStep, last, hash);
}

// From `from` on, by doubling steps then halving: cheap, and in memory order
// for a rising series of hashes.
std::size_t CHashStore::GallopTo(std::size_t from, std::uint32_t hash) const {
    const std::size_t size = FHashes.size();
    if (from >= size || FHashes[from] >= hash)
        return from;
    std::size_t below = from; // FHashes[below] < hash
    std::size_t step = 1;
    while (below + step < size && FHashes[below + step] < hash) {
        below += step;
        step *= 2;
    }
    return LowerBound(FHashes.data(), below + 1, std::min(below + step, size), hash);
}

bool CHashStore::InBase(const TSlot& probe) const {
    for (std::size_t n = FirstAtOrAbove(probe.Hash); n < FHashes.size() && FHashes[n] == probe.Hash;
         ++n)
        if (SameText(FSlots[n], probe))
            return true;
    return false;
}

std::vector<TSlot> CHashStore::DeltaInListOrder() const {
    std::vector<TSlot> delta(FDelta.begin(), FDelta.end());
    std::sort(delta.begin(), delta.end(), ListLess);
    return delta;
}

// The delta and those batch entries the store does not hold yet, in list
// order. Base and delta never share a string of a hash, and every delta entry
// arrived after the base's, every batch entry after the delta's; the batch is
// in list order and free of duplicates.
std::vector<TSlot> CHashStore::NewWithDelta(std::vector<TSlot>&& batch) const {
    if (FSlots.empty() && FDelta.empty())
        return std::move(batch);
    const std::vector<TSlot> delta = DeltaInListOrder();
    std::vector<TSlot> incoming;
    incoming.reserve(delta.size() + batch.size());
    auto fromDelta = delta.begin();
    TKnownTexts known;
    // The base position only moves forward, as the batch is sorted too: at
    // most one pass over the base in all.
    std::size_t at = 0;
    for (auto run = batch.begin(); run != batch.end();) {
        const std::uint32_t hash = run->Hash;
        auto runEnd = std::next(run);
        while (runEnd != batch.end() && runEnd->Hash == hash)
            ++runEnd;
        while (fromDelta != delta.end() && fromDelta->Hash < hash)
            incoming.push_back(*fromDelta++);
        known.Clear();
        for (; fromDelta != delta.end() && fromDelta->Hash == hash; ++fromDelta) {
            incoming.push_back(*fromDelta);
            known.Add(&*fromDelta);
        }
        // Only a base entry of the same hash can hold the string: the compact
        // hashes say which, without reading the slots of the others.
        at = GallopTo(at, hash);
        for (; at < FSlots.size() && FHashes[at] == hash; ++at)
            known.Add(&FSlots[at]);
        known.Prepare(static_cast<std::size_t>(runEnd - run));
        for (; run != runEnd; ++run)
            if (!known.Holds(*run))
                incoming.push_back(*run);
    }
    incoming.insert(incoming.end(), fromDelta, delta.end());
    return incoming;
}

// From the back, into the room reserved beyond the base's end: no second copy
// of the base, and the part before the first new entry is not touched. Cannot
// fail once that room is reserved.
void CHashStore::MergeFromTheBack(const std::vector<TSlot>& incoming) {
    std::size_t kept = FSlots.size();
    std::size_t next = incoming.size();
    std::size_t to = kept + next;
    FSlots.resize(to);
    FHashes.resize(to);
    while (next > 0) {
        --to;
        if (kept > 0 && ListLess(incoming[next - 1], FSlots[kept - 1]))
            FSlots[to] = FSlots[--kept];
        else
            FSlots[to] = incoming[--next];
        FHashes[to] = FSlots[to].Hash;
    }
}

namespace {

// Below this many bytes of lines a save is written by this thread alone: the
// threads would cost more than they save.
constexpr std::size_t ParallelSaveBytes = 4u << 20;
// Entries per piece formatted at once, some 0.8 MB of lines.
constexpr std::size_t PieceEntries = 32 * 1024;
// Pieces formatted ahead of the one being written, at most.
constexpr std::size_t PiecesAhead = 8;
// Bytes written between two requests to start putting them on the disk.
constexpr std::size_t WriteBackStep = 4u << 20;

std::size_t SaveThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min<std::size_t>(cores - 1, 3);
}

// The lines of base[baseFrom, baseTo) and delta[deltaFrom, deltaTo) merged
// in list order (a base entry first among equal hashes: the delta's arrived
// later), formatted into bytes.
void FormatPiece(const TSlot* base, std::size_t baseFrom, std::size_t baseTo, const TSlot* delta,
                 std::size_t deltaFrom, std::size_t deltaTo, std::vector<char>& bytes) {
    std::size_t size = 0;
    for (std::size_t n = baseFrom; n < baseTo; ++n)
        size += CHashLineWriter::LineSize(base[n].Length);
    for (std::size_t n = deltaFrom; n < deltaTo; ++n)
        size += CHashLineWriter::LineSize(delta[n].Length);
    bytes.resize(size);
    char* out = bytes.data();
    std::size_t b = baseFrom;
    std::size_t d = deltaFrom;
    while (b < baseTo || d < deltaTo) {
        const TSlot& slot = (d == deltaTo || (b < baseTo && base[b].Hash <= delta[d].Hash))
                                ? base[b++]
                                : delta[d++];
        out = CHashLineWriter::Format(out, slot.Hash, slot.Text());
    }
}

} // namespace

bool CHashStore::WriteLines(std::FILE* file) const {
    std::size_t bytes = 0;
    for (const TSlot& slot : FSlots)
        bytes += CHashLineWriter::LineSize(slot.Length);
    const std::size_t threads = SaveThreads();
    if (bytes < ParallelSaveBytes || threads == 0) {
        CHashLineWriter writer(file);
        Visit([&](const CHashListItem& item) { writer.Line(item.Hash, item.Text); });
        return writer.Finish();
    }

    // Pieces cut at base positions; a piece takes the delta's entries of
    // hashes below its end's, so the pieces in turn are the list in order.
    const std::vector<TSlot> delta = DeltaInListOrder();
    const std::size_t pieces = FenceCount(FSlots.size(), PieceEntries);
    std::vector<std::size_t> deltaCut(pieces + 1, 0);
    for (std::size_t p = 1; p < pieces; ++p) {
        const std::uint32_t hash = FSlots[p * PieceEntries].Hash;
        deltaCut[p] = static_cast<std::size_t>(
            std::lower_bound(delta.begin(), delta.end(), hash, TOrder()) - delta.begin());
    }
    deltaCut[pieces] = delta.size();

    struct TRoom {
        std::vector<char> Bytes;
        std::size_t Piece = SIZE_MAX; // the piece formatted in Bytes
    };
    std::vector<TRoom> rooms(PiecesAhead);
    std::mutex lock;
    std::condition_variable changed;
    std::size_t written = 0; // pieces written, or all once stopped
    bool stop = false;
    std::exception_ptr failure;
    std::atomic<std::size_t> next{0};

    const auto format = [&] {
        for (;;) {
            const std::size_t piece = next++;
            if (piece >= pieces)
                return;
            TRoom& room = rooms[piece % PiecesAhead];
            {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return stop || piece < written + PiecesAhead; });
                if (stop)
                    return;
            }
            // The room is this thread's alone until the piece is written.
            try {
                FormatPiece(FSlots.data(), piece * PieceEntries,
                            std::min(FSlots.size(), (piece + 1) * PieceEntries), delta.data(),
                            deltaCut[piece], deltaCut[piece + 1], room.Bytes);
            } catch (...) {
                const std::lock_guard<std::mutex> held(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            const std::lock_guard<std::mutex> held(lock);
            room.Piece = piece;
            changed.notify_all();
        }
    };

    bool ok = true;
    std::vector<std::thread> workers;
    try {
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back(format);
    } catch (...) {
        // No thread to be had: those running do the work.
        if (workers.empty()) {
            CHashLineWriter writer(file);
            Visit([&](const CHashListItem& item) { writer.Line(item.Hash, item.Text); });
            return writer.Finish();
        }
    }
    std::size_t unflushed = 0;
    for (std::size_t piece = 0; piece < pieces && ok; ++piece) {
        TRoom& room = rooms[piece % PiecesAhead];
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [&] { return stop || room.Piece == piece; });
            if (stop)
                break;
        }
        if (!room.Bytes.empty() &&
            std::fwrite(room.Bytes.data(), 1, room.Bytes.size(), file) != room.Bytes.size())
            ok = false;
        unflushed += room.Bytes.size();
        if (ok && unflushed >= WriteBackStep) {
            StartWriteBack(file);
            unflushed = 0;
        }
        const std::lock_guard<std::mutex> held(lock);
        written = piece + 1;
        if (!ok)
            stop = true;
        changed.notify_all();
    }
    {
        const std::lock_guard<std::mutex> held(lock);
        stop = true;
        changed.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return ok;
}
