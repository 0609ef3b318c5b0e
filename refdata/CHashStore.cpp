#include "CHashStore.h"

#include "Exception.h"

#include <array>
#include <cstring>
#include <new>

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

inline bool KeyEqual(const TSlot& a, const TSlot& b) {
    return a.Hash == b.Hash && a.Text() == b.Text();
}

inline bool ArrivedBefore(const TSlot* a, const TSlot* b) {
    return a->Added < b->Added;
}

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

// Orders each run of equal hash by string and keeps, of exact duplicates, the
// first to arrive. The batch is in hash order, arrival order within a hash.
void SortRunsAndDropDuplicates(std::vector<TSlot>& batch) {
    const auto byTextThenArrival = [](const TSlot& a, const TSlot& b) {
        if (TextLess(a, b))
            return true;
        return !TextLess(b, a) && a.Added < b.Added;
    };
    auto kept = batch.begin();
    for (auto run = batch.begin(); run != batch.end();) {
        auto runEnd = std::next(run);
        while (runEnd != batch.end() && runEnd->Hash == run->Hash)
            ++runEnd;
        if (runEnd - run == 1) {
            if (kept != run) // nothing dropped yet: nothing to move
                *kept = *run;
            ++kept;
        } else {
            std::sort(run, runEnd, byTextThenArrival);
            *kept++ = *run;
            for (auto next = std::next(run); next != runEnd; ++next)
                if (next->Text() != std::prev(kept)->Text())
                    *kept++ = *next;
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
    SortRunsAndDropDuplicates(batch);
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
    for (; delta != FDelta.end() && delta->Hash == hash; ++delta)
        add(&*delta);
    const TSlot** const begin = many.empty() ? few.data() : many.data();
    const TSlot** const end = begin + count;
    std::sort(begin, end, ArrivedBefore);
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

std::size_t CHashStore::PastLastOf(std::uint32_t hash) const {
    return hash == UINT32_MAX ? FHashes.size() : FirstAtOrAbove(hash + 1);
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
    const auto first = static_cast<std::ptrdiff_t>(FirstAtOrAbove(probe.Hash));
    const auto last = static_cast<std::ptrdiff_t>(PastLastOf(probe.Hash));
    return std::binary_search(FSlots.begin() + first, FSlots.begin() + last, probe, KeyLess);
}

// The delta and those batch entries the store does not hold yet, in key
// order. Base and delta never share a key; the batch is sorted and free of
// duplicates.
std::vector<TSlot> CHashStore::NewWithDelta(std::vector<TSlot>&& batch) const {
    if (FSlots.empty() && FDelta.empty())
        return std::move(batch);
    std::vector<TSlot> incoming;
    incoming.reserve(FDelta.size() + batch.size());
    auto delta = FDelta.begin();
    // The base position only moves forward, as the batch is sorted too: at
    // most one pass over the base in all.
    std::size_t at = 0;
    for (const TSlot& slot : batch) {
        while (delta != FDelta.end() && KeyLess(*delta, slot))
            incoming.push_back(*delta++);
        if (delta != FDelta.end() && KeyEqual(*delta, slot))
            continue;
        at = GallopTo(at, slot.Hash);
        // Only a base entry of the same hash can hold the string: the compact
        // hashes say which, without reading the slots of the others.
        while (at < FSlots.size() && FHashes[at] == slot.Hash && TextLess(FSlots[at], slot))
            ++at;
        if (at < FSlots.size() && FHashes[at] == slot.Hash && KeyEqual(FSlots[at], slot))
            continue;
        incoming.push_back(slot);
    }
    incoming.insert(incoming.end(), delta, FDelta.end());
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
        if (kept > 0 && KeyLess(incoming[next - 1], FSlots[kept - 1]))
            FSlots[to] = FSlots[--kept];
        else
            FSlots[to] = incoming[--next];
        FHashes[to] = FSlots[to].Hash;
    }
}
