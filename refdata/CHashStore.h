#pragma once

#include "CHashListItem.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The entries of the hash database, kept for fast lookup:
// - a base: slots sorted by (hash, string), their hashes in a compact array of
//   their own with every FenceStep-th of those in a smaller one still, built in
//   linear time whenever many entries arrive at once (a load, a merge, a word
//   file);
// - a delta: an ordered tree of the entries added one at a time since, so
//   Insert takes logarithmic time.
// Both are ordered by (hash, string), the strings of a hash by length and
// then bytes, so the duplicate check is a search; the arrival number restores
// the list order (hash, then order of arrival) among the few strings of one
// hash. Strings are copied into an arena: entries only
// ever leave all together, with the store.
//
// Running out of memory raises Exception "No memory left to store Hash
// String." (a string) or "Unable to allocate new list item" (an entry).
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

  private:
    static constexpr std::size_t FenceStep = 16;

    std::string_view Keep(std::string_view text);
    std::size_t FirstAtOrAbove(std::uint32_t hash) const;
    std::size_t PastLastOf(std::uint32_t hash) const;
    std::size_t GallopTo(std::size_t from, std::uint32_t hash) const;
    bool InBase(const TSlot& probe) const;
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
    // The strings of one hash, sorted into their order of arrival with the
    // arrival number beside each, so that sorting reads no slot.
    std::vector<std::pair<std::uint64_t, const TSlot*>> group;
    const auto visitGroup = [&] {
        std::sort(group.begin(), group.end());
        for (const auto& [added, slot] : group)
            visit(slot->Item());
    };
    if (FDelta.empty()) {
        // The usual case, just after a load or a merge: the base alone.
        const std::size_t size = FSlots.size();
        for (std::size_t n = 0; n < size;) {
            const std::uint32_t hash = FHashes[n];
            if (n + 1 == size || FHashes[n + 1] != hash) {
                visit(FSlots[n].Item());
                ++n;
                continue;
            }
            group.clear();
            for (; n < size && FHashes[n] == hash; ++n)
                group.emplace_back(FSlots[n].Added, &FSlots[n]);
            visitGroup();
        }
        return;
    }
    auto base = FSlots.begin();
    auto delta = FDelta.begin();
    while (base != FSlots.end() || delta != FDelta.end()) {
        std::uint32_t hash;
        if (base == FSlots.end())
            hash = delta->Hash;
        else if (delta == FDelta.end())
            hash = base->Hash;
        else
            hash = std::min(base->Hash, delta->Hash);
        const bool inBase = base != FSlots.end() && base->Hash == hash;
        const bool inDelta = delta != FDelta.end() && delta->Hash == hash;
        if (inBase && !inDelta &&
            (std::next(base) == FSlots.end() || std::next(base)->Hash != hash)) {
            visit(base->Item()); // the usual case: one string for the hash
            ++base;
            continue;
        }
        group.clear();
        for (; base != FSlots.end() && base->Hash == hash; ++base)
            group.emplace_back(base->Added, &*base);
        for (; delta != FDelta.end() && delta->Hash == hash; ++delta)
            group.emplace_back(delta->Added, &*delta);
        visitGroup();
    }
}
