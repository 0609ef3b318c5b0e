#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// Ordered, singly linked list addressed by 1-based rank. The untyped core does
// all the linking; CList<T> adds the element type and owns its elements.
// Misuse raises Exception with "CList: Rank does not fit Size." (bad rank) or
// "CList: Internal construction error." (broken chain); a bad rank never
// changes the list.

struct CListElement {
    void* Data;
    CListElement* Next;
};

class CListGenerator {
  public:
    CListGenerator() = default;
    CListGenerator(const CListGenerator&) = delete;
    CListGenerator& operator=(const CListGenerator&) = delete;

    std::uint32_t Count() const { return FCount; }

  protected:
    // Frees the nodes only; CList<T> deletes the elements first.
    ~CListGenerator();

    void* GetData(std::uint32_t rank) const;
    void InsertData(std::uint32_t rank, void* data);
    void* RemoveData(std::uint32_t rank);

    const CListElement* HeadNode() const { return FHead; }

  private:
    std::uint32_t FCount = 0;
    CListElement* FHead = nullptr;
    // Last node, so that appending (how every file is read in) and reaching
    // the last rank take one step instead of a walk of the whole chain.
    CListElement* FTail = nullptr;

    // Nodes come from blocks the list owns, and removed ones are kept for
    // reuse: reading a quest makes a node per record, and a heap allocation
    // for each was a third of the time of opening a file.
    CListElement* NewNode(void* data, CListElement* next);
    void FreeNode(CListElement* node);
    std::vector<std::unique_ptr<CListElement[]>> FBlocks;
    std::size_t FBlockUsed = 0;
    std::size_t FBlockSize = 0;
    CListElement* FFreeNodes = nullptr;
};

template <class T> class CList : public CListGenerator {
  public:
    CList() = default;
    ~CList() {
        while (Count() != 0)
            Remove(1);
    }

    T* Get(std::uint32_t rank) const { return static_cast<T*>(GetData(rank)); }
    // Takes the element; on a bad rank it stays with the caller.
    void Insert(std::uint32_t rank, std::unique_ptr<T>&& element) {
        InsertData(rank, element.get());
        element.release();
    }
    // Hands the removed element to the caller.
    std::unique_ptr<T> Remove(std::uint32_t rank) {
        return std::unique_ptr<T>(static_cast<T*>(RemoveData(rank)));
    }

    // Visits the elements in rank order in one walk of the chain, where
    // repeated Get would walk it again from the head for every rank.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        explicit const_iterator(const CListElement* node = nullptr) : FNode(node) {}
        T* operator*() const { return static_cast<T*>(FNode->Data); }
        const_iterator& operator++() {
            FNode = FNode->Next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            FNode = FNode->Next;
            return old;
        }
        bool operator==(const const_iterator& other) const { return FNode == other.FNode; }

      private:
        const CListElement* FNode;
    };

    const_iterator begin() const { return const_iterator(HeadNode()); }
    const_iterator end() const { return const_iterator(); }
};
