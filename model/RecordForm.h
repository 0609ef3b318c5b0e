#pragma once

#include "QuestForm.h"
#include "QuestSections.h"
#include "RecordLayouts.h"

#include <cstddef>

// A record's fields to and from its page, one walk over the kind's layout in
// file order, each field through the control its row names (IQuestForm's
// FieldEdit). A control that refuses a value raises, and the fields after it
// keep what they held. The sub-records field, which only the Codes page has,
// is handed to subRecords at its place in the walk.

namespace RecordFormWalk {

// plain(field, place) for each field of R but the sub-records, subRecords()
// at their place.
template <class R, class TPlain, class TSubRecords>
void Walk(TPlain&& plain, TSubRecords&& subRecords) {
    const auto& fields = LayoutOf<R>();
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (fields[at].IsSubRecords())
            subRecords();
        else
            plain(fields[at], at);
    }
}

} // namespace RecordFormWalk

template <class R, class TSubRecords>
void FieldsFromForm(R& record, IQuestForm& form, TSubRecords&& subRecords) {
    constexpr std::uint32_t section = SectionOfRecord<R>();
    RecordFormWalk::Walk<R>(
        [&](const auto& field, std::size_t at) {
            field.Set(record, form.FieldEdit(section, at).FieldValue(field.Width()));
        },
        subRecords);
}

template <class R, class TSubRecords>
void FieldsToForm(const R& record, IQuestForm& form, TSubRecords&& subRecords) {
    constexpr std::uint32_t section = SectionOfRecord<R>();
    RecordFormWalk::Walk<R>(
        [&](const auto& field, std::size_t at) {
            form.FieldEdit(section, at).SetFieldValue(field.Get(record), field.Width());
        },
        subRecords);
}

template <class R> void FieldsFromForm(R& record, IQuestForm& form) {
    FieldsFromForm(record, form, [] {});
}

template <class R> void FieldsToForm(const R& record, IQuestForm& form) {
    FieldsToForm(record, form, [] {});
}
