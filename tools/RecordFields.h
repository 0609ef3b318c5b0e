#pragma once

#include "RecordLayouts.h"

#include <cstdint>

// The record sections of a quest file as dump, export and import walk them:
// number, the name used as JSON key and in dumps, and the kind's layout.
template <class R, std::size_t N> struct TRecordSection {
    using Record = R;

    std::uint32_t Number;
    const char* Name;
    const TLayout<R, N>& Fields;
};
template <class R, std::size_t N>
TRecordSection(std::uint32_t, const char*, const TLayout<R, N>&) -> TRecordSection<R, N>;

// Calls visit once per record section, in section order, with a
// TRecordSection.
template <class TVisit> void ForEachRecordSection(TVisit&& visit) {
    visit(TRecordSection{1u, "Items", ItemFields});
    visit(TRecordSection{4u, "NPCs", NPCFields});
    visit(TRecordSection{5u, "Locations", LocationFields});
    visit(TRecordSection{7u, "Lengths", LengthFields});
    visit(TRecordSection{8u, "Mobs", MobFields});
    visit(TRecordSection{9u, "Codes", CodeFields});
    visit(TRecordSection{10u, "Flags", FlagFields});
}
