/*
 * Exercises CList, an owning sequence addressed by ranks that start at 1. Elements go in and come
 * out as unique_ptr, and TTracked counts destructions so the tests can tell who owns an element at
 * each point. Fixed scenarios cover order, refused ranks, destruction and iteration; a long
 * pseudo-random run then compares the list with a std::vector.
 */
#include "CList.h"

#include "Exception.h"

#include <gtest/gtest.h>
#include <memory>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts its own destructions so ownership can be checked.
struct TTracked {
    TTracked(std::string name, int* deaths) : Name(std::move(name)), Deaths(deaths) {}
    ~TTracked() { ++*Deaths; }
    std::string Name;
    // Points at a counter in the test, which must outlive the elements. The tests declare it
    // before the list so that it is destroyed after it.
    int* Deaths;
};

// Reads through Get with ranks 1 to Count inclusive, so it also checks that each rank can be
// reached. An empty list gives an empty vector.
std::vector<std::string> Names(const CList<TTracked>& list) {
    std::vector<std::string> names;
    for (std::uint32_t rank = 1; rank <= list.Count(); ++rank)
        names.push_back(list.Get(rank)->Name);
    return names;
}

void ExpectMessage(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

// Insert, Get and Remove share this one message for a rank out of range.
const char* const BadRank = "CList: Rank does not fit Size.";

} // namespace

TEST(CList, InsertKeepsRankOrderAndRemoveHandsTheElementBack) {
    int deaths = 0;
    CList<TTracked> list;
    list.Insert(1, std::make_unique<TTracked>("a", &deaths));
    list.Insert(2, std::make_unique<TTracked>("b", &deaths));
    list.Insert(3, std::make_unique<TTracked>("c", &deaths));
    // Inserting at an occupied rank pushes that element and its followers back: a, b, c becomes a,
    // d, b, c.
    list.Insert(2, std::make_unique<TTracked>("d", &deaths));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d", "b", "c"}));

    std::unique_ptr<TTracked> first = list.Remove(1);
    EXPECT_EQ(first->Name, "a");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "b", "c"}));
    // The removed element is still alive in first, so removal must hand it over without destroying
    // it.
    EXPECT_EQ(deaths, 0);
    first.reset();

    list.Insert(4, std::make_unique<TTracked>("e", &deaths)); // Count + 1 appends
    list.Insert(1, std::make_unique<TTracked>("f", &deaths));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"f", "d", "b", "c", "e"}));
    // The returned pointer is dropped, which deletes the element. Taking rank 5 before rank 3
    // keeps the second rank unaffected by the first removal.
    list.Remove(5);
    list.Remove(3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"f", "d", "c"}));
}

TEST(CList, BadRanksRaiseAndLeaveTheListUnchanged) {
    int deaths = 0;
    CList<TTracked> list;
    // Refused, the element stays with the caller.
    auto stray = std::make_unique<TTracked>("x", &deaths);
    // std::move only offers the pointer. The list may take it only after accepting the rank,
    // otherwise stray would be null here and the later attempts would have nothing to offer.
    ExpectMessage([&] { list.Insert(2, std::move(stray)); }, BadRank);
    EXPECT_NE(stray, nullptr);
    ExpectMessage([&] { list.Get(1); }, BadRank);
    ExpectMessage([&] { list.Remove(1); }, BadRank);
    EXPECT_EQ(list.Count(), 0u);

    for (const char* name : {"a", "b", "c"})
        list.Insert(list.Count() + 1, std::make_unique<TTracked>(name, &deaths));
    // With three elements Insert accepts ranks 1 to 4, because 4 appends, so 5 and 0 are refused.
    // Get and Remove accept 1 to 3, which makes 4 a bad rank below.
    ExpectMessage([&] { list.Insert(5, std::move(stray)); }, BadRank);
    ExpectMessage([&] { list.Insert(0, std::move(stray)); }, BadRank);
    EXPECT_NE(stray, nullptr);
    for (std::uint32_t rank : {0u, 4u}) {
        ExpectMessage([&] { list.Get(rank); }, BadRank);
        ExpectMessage([&] { list.Remove(rank); }, BadRank);
    }
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(deaths, 0);
}

TEST(CList, DestructionDeletesEachHeldElementOnceAndNoRemovedOne) {
    int deaths = 0;
    std::unique_ptr<TTracked> kept;
    {
        CList<TTracked> list;
        for (const char* name : {"a", "b", "c", "d"})
            list.Insert(list.Count() + 1, std::make_unique<TTracked>(name, &deaths));
        // Four elements are made and one leaves the list, so its destruction accounts for three
        // deaths; the fourth comes when kept is reset.
        kept = list.Remove(2);
    }
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(kept->Name, "b");
    kept.reset();
    EXPECT_EQ(deaths, 4);
}

TEST(CList, IterationVisitsTheElementsInRankOrder) {
    int deaths = 0;
    CList<TTracked> list;
    std::vector<std::string> seen;
    for (TTracked* t : list)
        seen.push_back(t->Name);
    EXPECT_TRUE(seen.empty());
    // Each insertion at rank 1 goes in front, so c, a, b ends up as b, a, c. Iteration must follow
    // rank, not the order of insertion.
    for (const char* name : {"c", "a", "b"})
        list.Insert(1, std::make_unique<TTracked>(name, &deaths));
    for (TTracked* t : list)
        seen.push_back(t->Name);
    EXPECT_EQ(seen, Names(list));
}

// Appending, reaching the last rank and removing at either end take shortcuts
// past the chain walk; a reference vector checks they agree with it.
TEST(CList, MixedOperationsAgreeWithAReferenceSequence) {
    int deaths = 0;
    CList<TTracked> list;
    std::vector<std::string> reference;
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced. The
    // unsigned arithmetic wraps by definition.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int step = 0; step < 2000; ++step) {
        const std::uint32_t count = list.Count();
        const std::string name = std::to_string(step);
        // Three of the five cases add and two remove, so the list tends to grow while still being
        // able to run empty, where removals do nothing.
        switch (next() % 5) {
        case 0: // append
        case 1:
            list.Insert(count + 1, std::make_unique<TTracked>(name, &deaths));
            reference.push_back(name);
            break;
        case 2: { // insert anywhere
            // Gives 1 to count + 1, so appending is included: with count 3, a drawn 7 becomes 7 %
            // 4 + 1 = 4. The vector counts from 0, hence rank - 1.
            std::uint32_t rank = next() % (count + 1) + 1;
            list.Insert(rank, std::make_unique<TTracked>(name, &deaths));
            reference.insert(reference.begin() + (rank - 1), name);
            break;
        }
        case 3: // remove the last
            if (count > 0) {
                list.Remove(count);
                reference.pop_back();
            }
            break;
        default: // remove anywhere
            if (count > 0) {
                std::uint32_t rank = next() % count + 1;
                list.Remove(rank);
                reference.erase(reference.begin() + (rank - 1));
            }
        }
        // Size and both ends are checked after every step, which stops the run close to the
        // operation that broke them; the full order is compared once at the end.
        ASSERT_EQ(list.Count(), reference.size());
        if (!reference.empty()) {
            ASSERT_EQ(list.Get(list.Count())->Name, reference.back());
            ASSERT_EQ(list.Get(1)->Name, reference.front());
        }
    }
    EXPECT_EQ(Names(list), reference);
}
