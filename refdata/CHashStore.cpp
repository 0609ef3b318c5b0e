#include "CHashStore.h"

#include "CHashLineWriter.h"
#include "Exception.h"
#include "NativeFiles.h"
#include "Parallel.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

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
// a stable radix sort of (hash, position) keys, 11 bits of the hash a pass,
// then one gather of the slots, in linear time where a comparison sort of an
// update file was a third of a merge, and moving the 24-byte slots every
// pass a tenth.
void SortByHash(CHashStore::TSlots& batch) {
    const std::size_t size = batch.size();
    if (size < 256 || size > UINT32_MAX) {
        std::stable_sort(batch.begin(), batch.end(),
                         [](const TSlot& a, const TSlot& b) { return a.Hash < b.Hash; });
        return;
    }
    constexpr int Passes = 3;
    constexpr int Bits = 11;
    constexpr std::size_t Buckets = std::size_t{1} << Bits;
    std::vector<std::uint64_t> keys(size), spareKeys(size);
    std::vector<std::size_t> counts(Passes * Buckets, 0);
    for (std::size_t n = 0; n < size; ++n) {
        const std::uint32_t hash = batch[n].Hash;
        keys[n] = (std::uint64_t{hash} << 32) | n;
        for (int pass = 0; pass < Passes; ++pass)
            ++counts[pass * Buckets + ((hash >> (pass * Bits)) & (Buckets - 1))];
    }
    for (int pass = 0; pass < Passes; ++pass) {
        std::size_t* const count = counts.data() + pass * Buckets;
        const int shift = 32 + pass * Bits;
        if (count[(keys[0] >> shift) & (Buckets - 1)] == size)
            continue; // every hash has these bits alike: the pass would change nothing
        std::size_t sum = 0;
        for (std::size_t b = 0; b < Buckets; ++b)
            sum += std::exchange(count[b], sum);
        for (const std::uint64_t key : keys)
            spareKeys[count[(key >> shift) & (Buckets - 1)]++] = key;
        keys.swap(spareKeys);
    }
    CHashStore::TSlots sorted(size);
    for (std::size_t n = 0; n < size; ++n)
        sorted[n] = batch[static_cast<std::uint32_t>(keys[n])];
    batch.swap(sorted);
}

// Keeps, of exact duplicates, the first to arrive. The batch is in list
// order, and stays so.
void DropDuplicates(CHashStore::TSlots& batch) {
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

// Below this many entries a step is done by this thread alone: starting the
// threads would cost more than they save.
constexpr std::size_t ParallelEntries = 128 * 1024;

std::size_t PartsFor(std::size_t entries) {
    return entries < ParallelEntries ? 1 : HelperThreads() + 1;
}

// The first of a run of equal hashes at or after about `at`, so that a cut
// there keeps every hash within one part.
std::size_t CutAt(const CHashStore::TSlots& slots, std::size_t at) {
    if (at == 0 || at >= slots.size())
        return std::min(at, slots.size());
    while (at < slots.size() && slots[at].Hash == slots[at - 1].Hash)
        ++at;
    return at;
}

} // namespace

bool CHashStore::TOrder::operator()(const TSlot& a, const TSlot& b) const {
    return KeyLess(a, b);
}

CHashStore::CHashStore() = default;

std::string_view CHashStore::TArena::Keep(std::string_view text) {
    try {
        // Strings are carved from blocks of the arena here: a call into the
        // arena per string was a tenth of a load.
        const std::size_t size = text.size() + 1;
        if (FBlockLeft < size) {
            const std::size_t block = std::max<std::size_t>(size, 64 * 1024);
            FBlock = static_cast<char*>(FBlocks.allocate(block, 1));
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

void CHashStore::TBatch::Append(TBatch&& other) {
    try {
        FMore.reserve(FMore.size() + 1 + other.FMore.size());
        FSlots.insert(FSlots.end(), other.FSlots.begin(), other.FSlots.end());
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
    FMore.push_back(std::move(other.FArena));
    for (auto& arena : other.FMore)
        FMore.push_back(std::move(arena));
    other = TBatch();
}

void CHashStore::TBatch::Add(std::uint32_t hash, std::string_view text) {
    const std::string_view kept = FArena->Keep(text);
    try {
        FSlots.push_back(TSlot::Make(hash, kept, 0));
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
}

bool CHashStore::Insert(std::uint32_t hash, std::string_view text) {
    Settle();
    const TSlot probe = TSlot::Make(hash, text, 0);
    if (InBase(probe) || FDelta.count(probe) != 0)
        return false;
    const TSlot slot = TSlot::Make(hash, FArena.Keep(text), FAdded);
    try {
        FDelta.insert(slot);
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
    ++FAdded;
    return true;
}

void CHashStore::InsertMany(TBatch&& taken, bool sortedByHash, bool settleLater) {
    Settle();
    TSlots& batch = taken.FSlots;
    for (TSlot& slot : batch)
        slot.Added = FAdded++;
    if (!sortedByHash)
        SortByHash(batch);
    DropDuplicates(batch);
    // Everything that can fail comes before the first change.
    try {
        FBatches.reserve(FBatches.size() + 1 + taken.FMore.size());
        TSlots incoming = NewWithDelta(std::move(batch));
        FFences.reserve(FenceCount(FSlots.size() + incoming.size(), FenceStep));
        if (FSlots.empty()) {
            THashes hashes(incoming.size());
            for (std::size_t n = 0; n < incoming.size(); ++n)
                hashes[n] = incoming[n].Hash;
            FSlots.swap(incoming);
            FHashes.swap(hashes);
        } else if (settleLater) {
            FPending.swap(incoming);
        } else {
            MergeIntoBase(incoming);
        }
    } catch (const std::bad_alloc&) {
        NoMemoryForItem();
    }
    FBatches.push_back(std::move(taken.FArena)); // room reserved: cannot fail
    for (auto& arena : taken.FMore)
        FBatches.push_back(std::move(arena));
    FDelta.clear();
    if (FPending.empty())
        RenewFences();
}

void CHashStore::Settle() {
    if (FPending.empty())
        return;
    try {
        MergeIntoBase(FPending);
    } catch (const std::bad_alloc&) {
        NoMemoryForItem(); // still pending, and as it was
    }
    FPending = TSlots();
    RenewFences();
}

void CHashStore::RenewFences() {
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
    // Pending entries arrived after the base's, in list order; the delta is
    // empty while any are pending.
    auto pending = std::lower_bound(FPending.begin(), FPending.end(), hash, TOrder());
    const auto pendingEnd = std::upper_bound(pending, FPending.end(), hash, TOrder());
    const bool inDelta = (delta != FDelta.end() && delta->Hash == hash) || pending != pendingEnd;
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
    for (; pending != pendingEnd; ++pending)
        add(&*pending);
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
// in list order and free of duplicates. A large batch is searched in parts
// of whole hashes, each on a thread of its own.
CHashStore::TSlots CHashStore::NewWithDelta(TSlots&& batch) const {
    if (FSlots.empty() && FDelta.empty())
        return std::move(batch);
    const std::vector<TSlot> delta = DeltaInListOrder();
    const std::size_t parts = std::min(PartsFor(FSlots.size() + batch.size()), batch.size() + 1);
    if (parts <= 1) {
        TSlots incoming;
        incoming.reserve(delta.size() + batch.size());
        NewWithDeltaPart(batch.data(), batch.data() + batch.size(), delta.data(),
                         delta.data() + delta.size(), incoming);
        return incoming;
    }
    // Part p takes the batch from its cut on and the delta's entries of
    // hashes from its first batch hash on, the first part all below.
    std::vector<std::size_t> batchCut(parts + 1), deltaCut(parts + 1);
    batchCut[parts] = batch.size();
    deltaCut[parts] = delta.size();
    for (std::size_t p = 1; p < parts; ++p) {
        batchCut[p] = std::max(batchCut[p - 1], CutAt(batch, batch.size() * p / parts));
        deltaCut[p] =
            batchCut[p] == batch.size()
                ? delta.size()
                : static_cast<std::size_t>(std::lower_bound(delta.begin(), delta.end(),
                                                            batch[batchCut[p]].Hash, TOrder()) -
                                           delta.begin());
    }
    std::vector<TSlots> found(parts);
    InParallel(parts, [&](std::size_t p) {
        found[p].reserve(deltaCut[p + 1] - deltaCut[p] + batchCut[p + 1] - batchCut[p]);
        NewWithDeltaPart(batch.data() + batchCut[p], batch.data() + batchCut[p + 1],
                         delta.data() + deltaCut[p], delta.data() + deltaCut[p + 1], found[p]);
    });
    std::size_t total = 0;
    for (const TSlots& part : found)
        total += part.size();
    TSlots incoming(total);
    auto to = incoming.begin();
    for (const TSlots& part : found)
        to = std::copy(part.begin(), part.end(), to);
    return incoming;
}

void CHashStore::NewWithDeltaPart(const TSlot* run, const TSlot* batchEnd, const TSlot* fromDelta,
                                  const TSlot* deltaEnd, TSlots& incoming) const {
    if (run == batchEnd) {
        incoming.insert(incoming.end(), fromDelta, deltaEnd);
        return;
    }
    TKnownTexts known;
    // The base position only moves forward, as the batch is sorted too: at
    // most one pass over the base in all.
    std::size_t at = FirstAtOrAbove(run->Hash);
    while (run != batchEnd) {
        const std::uint32_t hash = run->Hash;
        const TSlot* runEnd = run + 1;
        while (runEnd != batchEnd && runEnd->Hash == hash)
            ++runEnd;
        while (fromDelta != deltaEnd && fromDelta->Hash < hash)
            incoming.push_back(*fromDelta++);
        known.Clear();
        for (; fromDelta != deltaEnd && fromDelta->Hash == hash; ++fromDelta) {
            incoming.push_back(*fromDelta);
            known.Add(fromDelta);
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
    incoming.insert(incoming.end(), fromDelta, deltaEnd);
}

// Base and incoming merged in place, from the back of each part into room
// made beyond the base's end, a base entry first among equal hashes (the
// incoming arrived later). A large base is merged in parts cut at base
// positions, each on a thread of its own: a part's entries move right by
// the incoming entries before it, so a part overwrites the head of the next
// part's base, which is copied aside first. The store changes only once
// nothing can fail.
void CHashStore::MergeIntoBase(const TSlots& incoming) {
    const std::size_t kept = FSlots.size();
    const std::size_t total = kept + incoming.size();
    const std::size_t parts = PartsFor(total);
    std::vector<std::size_t> baseCut(parts + 1), incomingCut(parts + 1);
    baseCut[parts] = kept;
    incomingCut[parts] = incoming.size();
    for (std::size_t p = 1; p < parts; ++p) {
        baseCut[p] = std::max(baseCut[p - 1], CutAt(FSlots, kept * p / parts));
        incomingCut[p] =
            baseCut[p] == kept
                ? incoming.size()
                : static_cast<std::size_t>(std::lower_bound(incoming.begin(), incoming.end(),
                                                            FSlots[baseCut[p]].Hash, TOrder()) -
                                           incoming.begin());
    }
    // Every allocation before the first entry moves.
    std::vector<TSlots> heads(parts);
    for (std::size_t p = 1; p < parts; ++p)
        heads[p].assign(FSlots.begin() + baseCut[p],
                        FSlots.begin() + std::min(baseCut[p] + incomingCut[p], baseCut[p + 1]));
    THashes grown;
    if (FHashes.capacity() < total)
        grown.resize(total);
    FSlots.resize(total); // within the room reserved by a load, or a copy
    if (grown.empty())
        FHashes.resize(total);
    std::uint32_t* const hashes = grown.empty() ? FHashes.data() : grown.data();
    const auto mergePart = [&](std::size_t p) {
        const std::size_t first = baseCut[p];
        const TSlots& head = heads[p];
        // The part's base entry n, from the copy where the part before may
        // have written.
        const auto base = [&](std::size_t n) -> const TSlot& {
            return n - first < head.size() ? head[n - first] : FSlots[n];
        };
        std::size_t b = baseCut[p + 1];
        std::size_t i = incomingCut[p + 1];
        std::size_t to = b + i;
        const std::size_t iFirst = incomingCut[p];
        while (to > first + iFirst) {
            if (i == 0)
                break; // the rest of the base is in its place already
            --to;
            if (i == iFirst || (b > first && base(b - 1).Hash > incoming[i - 1].Hash))
                FSlots[to] = base(--b);
            else
                FSlots[to] = incoming[--i];
            hashes[to] = FSlots[to].Hash;
        }
        // Left in place, when nothing came before the part: their hashes,
        // into a new array.
        if (!grown.empty())
            for (std::size_t n = first + iFirst; n < to; ++n)
                hashes[n] = FSlots[n].Hash;
    };
    try {
        InParallel(parts, mergePart);
    } catch (...) {
        // Only the setting up of the threads can fail, before any part ran.
        FSlots.resize(kept);
        FHashes.resize(kept);
        throw;
    }
    if (!grown.empty())
        FHashes.swap(grown);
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
    const std::size_t threads = HelperThreads();
    if (bytes < ParallelSaveBytes || threads == 0) {
        CHashLineWriter writer(file);
        Visit([&](const CHashListItem& item) { writer.Line(item.Hash, item.Text); });
        return writer.Finish();
    }

    // Pieces cut at base positions; a piece takes the delta's entries of
    // hashes below its end's, so the pieces in turn are the list in order.
    // The delta in list order; or the entries pending, already so (the
    // delta is empty while any are).
    const std::vector<TSlot> deltaInOrder = DeltaInListOrder();
    const TSlot* const delta = FPending.empty() ? deltaInOrder.data() : FPending.data();
    const std::size_t deltaSize = FPending.empty() ? deltaInOrder.size() : FPending.size();
    const std::size_t pieces = FenceCount(FSlots.size(), PieceEntries);
    std::vector<std::size_t> deltaCut(pieces + 1, 0);
    for (std::size_t p = 1; p < pieces; ++p) {
        const std::uint32_t hash = FSlots[p * PieceEntries].Hash;
        deltaCut[p] = static_cast<std::size_t>(
            std::lower_bound(delta, delta + deltaSize, hash, TOrder()) - delta);
    }
    deltaCut[pieces] = deltaSize;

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
                            std::min(FSlots.size(), (piece + 1) * PieceEntries), delta,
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
