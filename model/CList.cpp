/*
 * Links untyped data pointers into a chain and keeps head, tail and count in step on each insert
 * and removal. Nodes are taken from the free list first, then from the newest block, and a removed
 * node returns to the free list. The data pointers are handed back to the caller, never deleted
 * here.
 */
#include "CList.h"

#include "Exception.h"

#include <algorithm>

namespace {
[[noreturn]] void BadRank() {
    throw Exception("CList: Rank does not fit Size.");
}
[[noreturn]] void BrokenChain() {
    throw Exception("CList: Internal construction error.");
}
} // namespace

// The nodes go with their blocks.
CListGenerator::~CListGenerator() = default;

CListElement* CListGenerator::NewNode(void* data, CListElement* next) {
    CListElement* node;
    if (FFreeNodes) {
        node = FFreeNodes;
        FFreeNodes = node->Next;
    } else {
        // Both counters start at 0, so the first insert allocates too. Growing FBlocks moves only
        // the block pointers, so nodes stay where they are.
        if (FBlockUsed == FBlockSize) {
            // Doubling keeps small lists small and large ones few blocks.
            FBlockSize = FBlocks.empty() ? 8 : std::min<std::size_t>(FBlockSize * 2, 4096);
            FBlocks.push_back(std::make_unique<CListElement[]>(FBlockSize));
            FBlockUsed = 0;
        }
        node = &FBlocks.back()[FBlockUsed++];
    }
    node->Data = data;
    node->Next = next;
    return node;
}

void CListGenerator::FreeNode(CListElement* node) {
    node->Data = nullptr;
    node->Next = FFreeNodes;
    FFreeNodes = node;
}

void* CListGenerator::GetData(std::uint32_t rank) const {
    if (rank == 0 || rank > FCount)
        BadRank();
    if (rank == FCount && FTail)
        return FTail->Data;
    const CListElement* node = FHead;
    for (std::uint32_t step = 1; step < rank && node; ++step)
        node = node->Next;
    if (!node)
        BrokenChain();
    return node->Data;
}

void CListGenerator::InsertData(std::uint32_t rank, void* data) {
    if (rank == 1) {
        // NewNode may throw on allocation, and does so before any link or the count changes.
        FHead = NewNode(data, FHead);
        if (!FTail)
            FTail = FHead;
        ++FCount;
        return;
    }
    if (rank == 0 || rank > FCount + 1)
        BadRank();
    CListElement* before = FHead;
    if (rank == FCount + 1 && FTail) {
        before = FTail;
    } else {
        // Stops at the node before the new one: rank 2 takes no step and stays at the head, rank 4
        // takes two and reaches the third node.
        for (std::uint32_t step = 0; step < rank - 2 && before; ++step)
            before = before->Next;
    }
    if (!before)
        BrokenChain();
    before->Next = NewNode(data, before->Next);
    if (before == FTail)
        FTail = before->Next;
    ++FCount;
}

void* CListGenerator::RemoveData(std::uint32_t rank) {
    if (rank == 0 || rank > FCount)
        BadRank();
    CListElement* unlinked;
    if (rank == 1) {
        if (!FHead)
            BrokenChain();
        unlinked = FHead;
        FHead = unlinked->Next;
        if (FTail == unlinked)
            FTail = nullptr;
    } else {
        CListElement* before = FHead;
        for (std::uint32_t step = 0; step < rank - 2 && before; ++step)
            before = before->Next;
        if (!before || !before->Next)
            BrokenChain();
        unlinked = before->Next;
        before->Next = unlinked->Next;
        if (FTail == unlinked)
            FTail = before;
    }
    // Read before FreeNode, which clears Data and reuses Next for the free list.
    void* data = unlinked->Data;
    FreeNode(unlinked);
    --FCount;
    return data;
}
