#pragma once

#include "CHashListItem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The entries of the hash database, kept for fast lookup:
// - a base: slots in list order, (hash, order of arrival), their hashes in a
//   compact array of their own with every FenceStep-th of those in a smaller
//   one still, built in linear time whenever many entries arrive at once (a
//   load, a merge, a word file); a save or a lookup reads it as it stands;
// - a delta: an ordered tree of the entries added one at a time since, so
//   Insert takes logarithmic time, ordered by (hash, string), the strings of a
//   hash by length and then bytes.
// A hash holds few strings, so the duplicate check within the base compares
// the strings of one hash; a hash with many is searched in a sorted copy.
// Strings are copied into an arena: entries only ever leave all together,
// with the store.
class CHashStore {
  public:
    // An entry as stored: 24 bytes, its string in the store's arena.
    struct TSlot {
        static TSlot Make(std::uint32_t hash, std::string_view text, std::uint64_t added) {
            return TSlot{text.data(), hash, static_cast<std::uint32_t>(text.size()), added};
        }
        std::string_view Text() const { return std::string_view(Bytes, Length); }
        CHashListItem Item() const { return CHashListItem(Hash, Text()); }

        const char* Bytes;
        std::uint32_t Hash;
        std::uint32_t Length;
        std::uint64_t Added; // order of arrival
    };

    CHashStore();
    CHashStore(const CHashStore&) = delete;
    CHashStore& operator=(const CHashStore&) = delete;

    std::size_t Count() const { return FSlots.size() + FDelta.size() + FPending.size(); }

    // One entry, in logarithmic time; false when the exact pair is held.
    bool Insert(std::uint32_t hash, std::string_view text);

    // Vectors whose resize leaves new elements unset: the store fills every
    // one it makes, and setting them first was a pass over 26 MB.
    template <class T> struct TUnset : std::allocator<T> {
        template <class U> struct rebind { using other = TUnset<U>; };
        TUnset() = default;
        template <class U> TUnset(const TUnset<U>&) noexcept {}
        template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
        template <class U, class... TArgs> void construct(U* at, TArgs&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<TArgs>(args)...);
        }
    };
    using TSlots = std::vector<TSlot, TUnset<TSlot>>;
    using THashes = std::vector<std::uint32_t, TUnset<std::uint32_t>>;

    // Strings copied into blocks of their own, kept until the arena goes.
    class TArena {
      public:
        TArena() : FBlocks(64 * 1024) {}
        std::string_view Keep(std::string_view text);

      private:
        std::pmr::monotonic_buffer_resource FBlocks;
        char* FBlock = nullptr; // room left in the last block
        std::size_t FBlockLeft = 0;
    };

    // Entries gathered for InsertMany, their strings in an arena of their
    // own that the store takes over with them: a file read to its end before
    // anything is added leaves the store untouched when it fails half way.
    class TBatch {
      public:
        TBatch() : FArena(std::make_unique<TArena>()) {}
        void Reserve(std::size_t entries) { FSlots.reserve(entries); }
        // The string copied.
        void Add(std::uint32_t hash, std::string_view text);
        std::size_t Size() const { return FSlots.size(); }
        // Takes other's entries after these, and its strings; other is left
        // empty.
        void Append(TBatch&& other);

      private:
        friend class CHashStore;
        TSlots FSlots;
        std::unique_ptr<TArena> FArena;
        std::vector<std::unique_ptr<TArena>> FMore; // of batches appended
    };

    // Adds a batch as if entry by entry in batch order, in time linear in the
    // store's size once the batch is sorted. sortedByHash: the batch is in
    // ascending hash order already (a loaded HashList.hld). Nothing changes
    // when it fails. settleLater: the new entries are found and counted, but
    // only put among the base's by Settle, which a save may run while it
    // waits for the disk; until then every call sees them as added.
    void InsertMany(TBatch&& batch, bool sortedByHash, bool settleLater = false);
    bool Pending() const { return !FPending.empty(); }
    // Puts pending entries among the base's. Reading the store meanwhile is
    // not allowed; on failure (no memory) the store is as before.
    void Settle();

    // The strings of one hash joined by ", " in list order; false when none.
    bool Join(std::uint32_t hash, std::string& joined) const;

    // Calls visit(const CHashListItem&) for every entry in list order.
    template <class TVisit> void Visit(TVisit&& visit) const;

    // Writes every entry to file as the database's lines, in list order;
    // false when a write failed. A large store is formatted in pieces on
    // several threads while this one writes them in order.
    bool WriteLines(std::FILE* file) const;

  private:
    static constexpr std::size_t FenceStep = 16;

    std::size_t FirstAtOrAbove(std::uint32_t hash) const;
    std::size_t GallopTo(std::size_t from, std::uint32_t hash) const;
    bool InBase(const TSlot& probe) const;
    std::vector<TSlot> DeltaInListOrder() const;
    TSlots NewWithDelta(TSlots&& batch) const;
    void NewWithDeltaPart(const TSlot* batch, const TSlot* batchEnd, const TSlot* delta,
                          const TSlot* deltaEnd, TSlots& incoming) const;
    void MergeIntoBase(const TSlots& incoming);
    void RenewFences();

    struct TOrder {
        using is_transparent = void;
        bool operator()(const TSlot& a, const TSlot& b) const;
        bool operator()(const TSlot& a, std::uint32_t hash) const { return a.Hash < hash; }
        bool operator()(std::uint32_t hash, const TSlot& b) const { return hash < b.Hash; }
    };

    TArena FArena;                                 // strings added one at a time
    std::vector<std::unique_ptr<TArena>> FBatches; // strings of the batches taken
    TSlots FSlots;                                 // the base
    THashes FHashes;                               // FSlots' hashes, a compact array to search
    std::vector<std::uint32_t> FFences;            // every FenceStep-th of FHashes
    std::set<TSlot, TOrder> FDelta;
    TSlots FPending; // new entries in list order, not yet among the base's
    std::uint64_t FAdded = 0;
};

template <class TVisit> void CHashStore::Visit(TVisit&& visit) const {
    if (!FPending.empty()) {
        // In list order, after the base's of their hash; no delta meanwhile.
        auto pending = FPending.begin();
        for (const TSlot& slot : FSlots) {
            for (; pending != FPending.end() && pending->Hash < slot.Hash; ++pending)
                visit(pending->Item());
            visit(slot.Item());
        }
        for (; pending != FPending.end(); ++pending)
            visit(pending->Item());
        return;
    }
    if (FDelta.empty()) {
        // The usual case, just after a load or a merge: the base alone, in
        // list order already.
        for (const TSlot& slot : FSlots)
            visit(slot.Item());
        return;
    }
    // The delta's strings of one hash, sorted into their order of arrival;
    // they all arrived after the base's.
    std::vector<const TSlot*> group;
    auto base = FSlots.begin();
    auto delta = FDelta.begin();
    while (base != FSlots.end() || delta != FDelta.end()) {
        if (delta == FDelta.end() || (base != FSlots.end() && base->Hash <= delta->Hash)) {
            visit(base->Item());
            ++base;
            continue;
        }
        const std::uint32_t hash = delta->Hash;
        group.clear();
        for (; delta != FDelta.end() && delta->Hash == hash; ++delta)
            group.push_back(&*delta);
        std::sort(group.begin(), group.end(),
                  [](const TSlot* a, const TSlot* b) { return a->Added < b->Added; });
        for (const TSlot* slot : group)
            visit(slot->Item());
    }
}
