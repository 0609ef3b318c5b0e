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

template <class R, class TSubRecords>
void FieldsFromForm(R& record, IQuestForm& form, TSubRecords&& subRecords) {
    constexpr std::uint32_t section = SectionOfRecord<R>();
    const auto& fields = LayoutOf<R>();
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (fields[at].IsSubRecords())
            subRecords();
        else
            fields[at].Set(record, form.FieldEdit(section, at).FieldValue(fields[at].Width()));
    }
}

template <class R, class TSubRecords>
void FieldsToForm(const R& record, IQuestForm& form, TSubRecords&& subRecords) {
    constexpr std::uint32_t section = SectionOfRecord<R>();
    const auto& fields = LayoutOf<R>();
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (fields[at].IsSubRecords())
            subRecords();
        else
            form.FieldEdit(section, at).SetFieldValue(fields[at].Get(record), fields[at].Width());
    }
}

template <class R> void FieldsFromForm(R& record, IQuestForm& form) {
    FieldsFromForm(record, form, [] {});
}

template <class R> void FieldsToForm(const R& record, IQuestForm& form) {
    FieldsToForm(record, form, [] {});
}
