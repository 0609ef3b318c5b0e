#pragma once

#include "CHashListItem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory_resource>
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

    std::size_t Count() const { return FSlots.size() + FDelta.size(); }

    // One entry, in logarithmic time; false when the exact pair is held.
    bool Insert(std::uint32_t hash, std::string_view text);

    // Appends an entry to a batch for InsertMany, its string copied here.
    void Stage(std::vector<TSlot>& batch, std::uint32_t hash, std::string_view text);
    // Adds a batch as if entry by entry in batch order, in time linear in the
    // store's size once the batch is sorted. sortedByHash: the batch is in
    // ascending hash order already (a loaded HashList.hld). Nothing changes
    // when it fails.
    void InsertMany(std::vector<TSlot>&& batch, bool sortedByHash);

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

    std::string_view Keep(std::string_view text);
    std::size_t FirstAtOrAbove(std::uint32_t hash) const;
    std::size_t GallopTo(std::size_t from, std::uint32_t hash) const;
    bool InBase(const TSlot& probe) const;
    std::vector<TSlot> DeltaInListOrder() const;
    std::vector<TSlot> NewWithDelta(std::vector<TSlot>&& batch) const;
    void MergeFromTheBack(const std::vector<TSlot>& incoming);

    struct TOrder {
        using is_transparent = void;
        bool operator()(const TSlot& a, const TSlot& b) const;
        bool operator()(const TSlot& a, std::uint32_t hash) const { return a.Hash < hash; }
        bool operator()(std::uint32_t hash, const TSlot& b) const { return hash < b.Hash; }
    };

    std::pmr::monotonic_buffer_resource FArena;
    char* FBlock = nullptr; // room left in the arena's last block for strings
    std::size_t FBlockLeft = 0;
    std::vector<TSlot> FSlots;          // the base
    std::vector<std::uint32_t> FHashes; // FSlots' hashes, a compact array to search
    std::vector<std::uint32_t> FFences; // every FenceStep-th of FHashes
    std::set<TSlot, TOrder> FDelta;
    std::uint64_t FAdded = 0;
};

template <class TVisit> void CHashStore::Visit(TVisit&& visit) const {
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
