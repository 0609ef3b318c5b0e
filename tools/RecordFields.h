#pragma once

#include "Exception.h"
#include "QuestSections.h"
#include "RecordLayouts.h"

#include <cstdint>
#include <string>
#include <utility>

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

namespace RecordSectionWalk {

template <std::size_t I, class TVisit> void VisitAt(TVisit& visit) {
    constexpr std::uint32_t number = PageSections[I];
    using R = typename TSectionRecord<number>::Type;
    visit(TRecordSection{number, QuestSections[number - 1].JsonName, LayoutOf<R>()});
}

template <class TVisit, std::size_t... I> void VisitAll(TVisit& visit, std::index_sequence<I...>) {
    (VisitAt<I>(visit), ...);
}

} // namespace RecordSectionWalk

// Calls visit once per record section, in section order, with a
// TRecordSection.
template <class TVisit> void ForEachRecordSection(TVisit&& visit) {
    RecordSectionWalk::VisitAll(visit, std::make_index_sequence<PageSections.size()>{});
}

// The record as the kind its section holds; R is const for reading.
template <class R, class TBase> R& RecordOf(TBase* record) {
    R* typed = dynamic_cast<R*>(record);
    if (!typed)
        throw Exception(std::string("A section holds a record of the wrong kind: ") +
                        record->Name());
    return *typed;
}
