#include "CList.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts its own destructions so ownership can be checked.
struct TTracked {
    TTracked(std::string name, int* deaths) : Name(std::move(name)), Deaths(deaths) {}
    ~TTracked() { ++*Deaths; }
    std::string Name;
    int* Deaths;
};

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

const char* const BadRank = "CList: Rank does not fit Size.";

} // namespace

TEST(CList, InsertKeepsRankOrderAndRemoveHandsTheElementBack) {
    int deaths = 0;
    CList<TTracked> list;
    list.Insert(1, new TTracked("a", &deaths));
    list.Insert(2, new TTracked("b", &deaths));
    list.Insert(3, new TTracked("c", &deaths));
    list.Insert(2, new TTracked("d", &deaths));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d", "b", "c"}));

    TTracked* first = list.Remove(1);
    EXPECT_EQ(first->Name, "a");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "b", "c"}));
    EXPECT_EQ(deaths, 0);
    delete first;

    list.Insert(4, new TTracked("e", &deaths)); // Count + 1 appends
    list.Insert(1, new TTracked("f", &deaths));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"f", "d", "b", "c", "e"}));
    delete list.Remove(5);
    delete list.Remove(3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"f", "d", "c"}));
}

TEST(CList, BadRanksRaiseAndLeaveTheListUnchanged) {
    int deaths = 0;
    CList<TTracked> list;
    TTracked stray("x", &deaths);
    ExpectMessage([&] { list.Insert(2, &stray); }, BadRank);
    ExpectMessage([&] { list.Get(1); }, BadRank);
    ExpectMessage([&] { list.Remove(1); }, BadRank);
    EXPECT_EQ(list.Count(), 0u);

    for (const char* name : {"a", "b", "c"})
        list.Insert(list.Count() + 1, new TTracked(name, &deaths));
    ExpectMessage([&] { list.Insert(5, &stray); }, BadRank);
    ExpectMessage([&] { list.Insert(0, &stray); }, BadRank);
    for (std::uint32_t rank : {0u, 4u}) {
        ExpectMessage([&] { list.Get(rank); }, BadRank);
        ExpectMessage([&] { list.Remove(rank); }, BadRank);
    }
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(deaths, 0);
}

TEST(CList, DestructionDeletesEachHeldElementOnceAndNoRemovedOne) {
    int deaths = 0;
    TTracked* kept;
    {
        CList<TTracked> list;
        for (const char* name : {"a", "b", "c", "d"})
            list.Insert(list.Count() + 1, new TTracked(name, &deaths));
        kept = list.Remove(2);
    }
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(kept->Name, "b");
    delete kept;
    EXPECT_EQ(deaths, 4);
}

TEST(CList, IterationVisitsTheElementsInRankOrder) {
    int deaths = 0;
    CList<TTracked> list;
    std::vector<std::string> seen;
    for (TTracked* t : list)
        seen.push_back(t->Name);
    EXPECT_TRUE(seen.empty());
    for (const char* name : {"c", "a", "b"})
        list.Insert(1, new TTracked(name, &deaths));
    for (TTracked* t : list)
        seen.push_back(t->Name);
    EXPECT_EQ(seen, Names(list));
}
