#pragma once

#include "CQBNCharRecord.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "CQBNUnknownRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// What each of the eleven sections of a quest file is, in one table that the
// model, the windows and the tool read. The texts are the program's own and
// differ on purpose from place to place ("Length" on the tab, "Lengths" in the
// file's names, "Timer" where a sub-record names it).
struct TSectionKind {
    std::uint32_t Number = 0;
    // The tab of the section's page ("Items" ... "Length" ... "Flags").
    const char* PageCaption = "";
    // After the record count in the page's title panel: " Item(s)".
    const char* TitleSuffix = "";
    // The section's records together, as messages and dumps name them.
    const char* Plural = "";
    // One record, as the undo steps name it: "Delete NPC 3".
    const char* Singular = "";
    // The key of the section in a quest's JSON.
    const char* JsonName = "";
    // What a sub-record that names the section shows, and lint says; null
    // when no sub-record can name it.
    const char* LintWord = nullptr;
    // The first part of the page's control names: "Loc" gives LocSheet,
    // LocList, LocIndexEdit...
    const char* ControlPrefix = "";
    // Sections 2, 3, 6 and 11 are carried, never shown.
    bool HasPage = false;
    // The section's code in a sub-record's section-number word (bits 8 to
    // 15); -1 when no sub-record can name it.
    int SubRecordCode = -1;

    bool Referable() const { return SubRecordCode >= 0; }
};

// Sections 1 to 11 at index number - 1.
inline constexpr std::array<TSectionKind, 11> QuestSections{{
    {1, "Items", " Item(s)", "Items", "Item", "Items", "Item", "Item", true, 0},
    {2},
    {3},
    {4, "NPCs", " NPC(s)", "NPCs", "NPC", "NPCs", "NPC", "NPC", true, 3},
    {5, "Locations", " Location(s)", "Locations", "Location", "Locations", "Location", "Loc", true,
     4},
    {6},
    {7, "Length", " Length(s)", "Lengths", "Length", "Lengths", "Timer", "Len", true, 6},
    // " Mobs(s)", not " Mob(s)": the title the program has always shown.
    {8, "Mobs", " Mobs(s)", "Mobs", "Mob", "Mobs", "Mob", "Mob", true, 7},
    {9, "Codes", " Code(s)", "Codes", "Code", "Codes", nullptr, "Code", true, -1},
    {10, "Flags", " Flag(s)", "Flags", "Flag", "Flags", "State", "Flag", true, 9},
    {11},
}};

// The sections with a page, in the order of their tabs.
inline constexpr std::array<std::uint32_t, 7> PageSections{1, 4, 5, 7, 8, 9, 10};
// The sections a sub-record can name, in section order.
inline constexpr std::array<std::uint32_t, 6> ReferableSections{1, 4, 5, 7, 8, 10};

// The place of a section in ReferableSections, or -1 for one no sub-record
// can name. A table, since resolving a quest's references asks for every
// sub-record.
inline constexpr std::array<std::int8_t, QuestSections.size() + 1> ReferableSlots = [] {
    std::array<std::int8_t, QuestSections.size() + 1> table{};
    table.fill(-1);
    for (std::size_t at = 0; at < ReferableSections.size(); ++at)
        table[ReferableSections[at]] = static_cast<std::int8_t>(at);
    return table;
}();

inline int ReferableSlot(std::uint32_t section) {
    return section < ReferableSlots.size() ? ReferableSlots[section] : -1;
}

// The section of that number, or null outside 1 to 11.
inline const TSectionKind* SectionKind(std::uint32_t number) {
    return number >= 1 && number <= QuestSections.size() ? &QuestSections[number - 1] : nullptr;
}

// A section as messages name it: its plural where it has a page ("Items"),
// else "Section 2".
inline std::string SectionName(std::uint32_t number) {
    const TSectionKind* kind = SectionKind(number);
    return kind && kind->HasPage ? kind->Plural : "Section " + std::to_string(number);
}

// The section number of each sub-record section code (0 for none), by code.
inline constexpr std::array<std::uint8_t, 256> SubRecordCodeSections = [] {
    std::array<std::uint8_t, 256> sections{};
    for (const TSectionKind& kind : QuestSections)
        if (kind.SubRecordCode >= 0)
            sections[static_cast<std::size_t>(kind.SubRecordCode)] =
                static_cast<std::uint8_t>(kind.Number);
    return sections;
}();

// The section a sub-record's section code names, or null.
inline const TSectionKind* SectionOfSubRecordCode(std::uint32_t code) {
    const std::uint8_t number =
        code < SubRecordCodeSections.size() ? SubRecordCodeSections[code] : 0;
    return number ? &QuestSections[number - 1u] : nullptr;
}

// The record kind of each section.
template <std::uint32_t Number> struct TSectionRecord { using Type = CQBNUnknownRecord; };
template <> struct TSectionRecord<1> { using Type = CQBNItemRecord; };
template <> struct TSectionRecord<4> { using Type = CQBNCharRecord; };
template <> struct TSectionRecord<5> { using Type = CQBNLocRecord; };
template <> struct TSectionRecord<7> { using Type = CQBNLenRecord; };
template <> struct TSectionRecord<8> { using Type = CQBNMobRecord; };
template <> struct TSectionRecord<9> { using Type = CQBNMsgRecord; };
template <> struct TSectionRecord<10> { using Type = CQBNFlagRecord; };

// The number of the section whose records are of kind R (R has a page).
template <class R> constexpr std::uint32_t SectionOfRecord() {
    std::uint32_t number = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((std::is_same_v<typename TSectionRecord<PageSections[I]>::Type, R>
              ? void(number = PageSections[I])
              : void()),
         ...);
    }
    (std::make_index_sequence<PageSections.size()>{});
    return number;
}

// Calls visit(std::type_identity<R>{}) with the record kind R of section
// number section (CQBNUnknownRecord for the sections without records and for
// numbers outside 1 to 11) and returns what it returns.
template <class TVisit> decltype(auto) VisitKind(std::uint32_t section, TVisit&& visit) {
    switch (section) {
    case 1:
        return visit(std::type_identity<TSectionRecord<1>::Type>{});
    case 4:
        return visit(std::type_identity<TSectionRecord<4>::Type>{});
    case 5:
        return visit(std::type_identity<TSectionRecord<5>::Type>{});
    case 7:
        return visit(std::type_identity<TSectionRecord<7>::Type>{});
    case 8:
        return visit(std::type_identity<TSectionRecord<8>::Type>{});
    case 9:
        return visit(std::type_identity<TSectionRecord<9>::Type>{});
    case 10:
        return visit(std::type_identity<TSectionRecord<10>::Type>{});
    default:
        return visit(std::type_identity<CQBNUnknownRecord>{});
    }
}

// Bytes of the Index field of the section's records; 0 for a section without
// one (the Codes).
inline int IndexWidth(std::uint32_t section) {
    return VisitKind(section, [](auto kind) {
        using R = typename decltype(kind)::type;
        if constexpr (requires(R & r) { r.Index; })
            return static_cast<int>(sizeof(R::Index));
        else
            return 0;
    });
}
