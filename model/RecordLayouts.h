/*
 * Constant tables that fix, for each record kind, which members are stored, in what order and how
 * each is shown on its page. A field's offset is not written down: it is the sum of the widths of
 * the rows above it, so moving, adding or removing a row changes the file format. The form walk
 * also finds a control by its row number, so page and table have to keep the same order. LayoutOf
 * leads generic code from a record type to its table at compile time.
 */
#pragma once

#include "CQBNCharRecord.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "CQBNSubRecord.h"
#include "RecordField.h"

// The file layout of each record kind, field by field from offset 0. Read and
// Write walk these tables, and so do the tool's dump, export and import, under
// the same field names.

// Each field with its page's label and control: the page builds its rows from
// the table in this order, GetFromForm and PutToForm walk it.
inline constexpr TLayout<CQBNItemRecord, 8> ItemFields{{
    {"Index", &CQBNItemRecord::Index, "Record &Index"},
    {"Type", &CQBNItemRecord::Type, "&Type", TControl::Hex, TValueList::ItemMainType},
    {"Category", &CQBNItemRecord::Category, "&Category", TControl::Hex, TValueList::ItemCategory},
    {"SubCategory", &CQBNItemRecord::SubCategory, "&Sub-Category"},
    {"Hash", &CQBNItemRecord::Hash, "Msg Variable &Hash", TControl::Hash, TValueList::None,
     TFieldLookup::Hash},
    {"NullBytes", &CQBNItemRecord::NullBytes, "&Null Bytes"},
    {"MsgID1", &CQBNItemRecord::MsgID1, "Message ID #&1"},
    {"MsgID2", &CQBNItemRecord::MsgID2, "Message ID #&2"},
}};

// The count in the type has to equal the number of rows. Too small a count does not compile, but
// too large a one does: the spare rows get a null name and a null one-byte member, and LayoutSize
// counts a byte for each.
inline constexpr TLayout<CQBNCharRecord, 9> NPCFields{{
    {"Index", &CQBNCharRecord::Index, "Record &Index"},
    {"Gender", &CQBNCharRecord::Gender, "&Gender", TControl::CodedList, TValueList::NPCGender},
    {"Face", &CQBNCharRecord::Face, "&Face"},
    {"Unknown", &CQBNCharRecord::Unknown, "&Unknown"},
    {"Group", &CQBNCharRecord::Group, "G&roup"},
    {"Hash", &CQBNCharRecord::Hash, "Variable &Hash", TControl::Hash, TValueList::None,
     TFieldLookup::Hash},
    {"NullBytes", &CQBNCharRecord::NullBytes, "&Null Bytes"},
    {"MsgID1", &CQBNCharRecord::MsgID1, "Message ID #&1"},
    {"MsgID2", &CQBNCharRecord::MsgID2, "Message ID #&2"},
}};

// General and Secondary both have a value list but use it differently: General is picked from a
// drop-down list alone, while Secondary stays a hex edit with its list beside it.
inline constexpr TLayout<CQBNLocRecord, 11> LocationFields{{
    {"Index", &CQBNLocRecord::Index, "Record &Index"},
    {"NullShort", &CQBNLocRecord::NullShort, "Null Short"},
    {"General", &CQBNLocRecord::General, "&General Location", TControl::CodedList,
     TValueList::LocGeneral},
    {"Secondary", &CQBNLocRecord::Secondary, "&2ndary Location", TControl::Hex,
     TValueList::LocSecondary},
    {"Type", &CQBNLocRecord::Type, "&Type"},
    {"Unknown", &CQBNLocRecord::Unknown, "&Unknown"},
    {"Garbage", &CQBNLocRecord::Garbage, "G&arbage"},
    {"Hash", &CQBNLocRecord::Hash, "Variable &Hash", TControl::Hash, TValueList::None,
     TFieldLookup::Hash},
    {"NullLong", &CQBNLocRecord::NullLong, "&Null Long"},
    {"MsgID1", &CQBNLocRecord::MsgID1, "Message ID #&1"},
    {"MsgID2", &CQBNLocRecord::MsgID2, "Message ID #&2"},
}};

// Null Long 1, Null Long 2 and Link2 have no "&" in their labels, so no key focuses them; the
// digits 1 and 2 already belong to the two Unknown fields.
inline constexpr TLayout<CQBNLenRecord, 11> LengthFields{{
    {"Index", &CQBNLenRecord::Index, "Record &Index"},
    {"Unknown1", &CQBNLenRecord::Unknown1, "Unknown &1"},
    {"Unknown2", &CQBNLenRecord::Unknown2, "Unknown &2"},
    {"Type", &CQBNLenRecord::Type, "&Type"},
    {"Minimum", &CQBNLenRecord::Minimum, "&Minimum"},
    {"Maximum", &CQBNLenRecord::Maximum, "Ma&ximum"},
    {"NullLong1", &CQBNLenRecord::NullLong1, "Null Long 1"},
    {"NullLong2", &CQBNLenRecord::NullLong2, "Null Long 2"},
    {"Link1", &CQBNLenRecord::Link1, "&Link1"},
    {"Link2", &CQBNLenRecord::Link2, "Link2"},
    {"Hash", &CQBNLenRecord::Hash, "Msg Variable &Hash", TControl::Hash, TValueList::None,
     TFieldLookup::Hash},
}};

// Unknown1 shows that name and label are separate: the page reads "Mob Count ?", while the control
// is still found as Unknown1Edit after the page's prefix. Rewording a label is a change to the
// page only; renaming a field also renames its control unless the row gives a ControlName.
inline constexpr TLayout<CQBNMobRecord, 6> MobFields{{
    {"Index", &CQBNMobRecord::Index, "Record &Index"},
    {"NullShort", &CQBNMobRecord::NullShort, "Null Short"},
    {"MobType", &CQBNMobRecord::MobType, "&Mob Type", TControl::CodedList, TValueList::MobType},
    {"Unknown1", &CQBNMobRecord::Unknown1, "Mob &Count ?"},
    {"Hash", &CQBNMobRecord::Hash, "Variable &Hash", TControl::Hash, TValueList::None,
     TFieldLookup::Hash},
    {"NullLong", &CQBNMobRecord::NullLong, "&Null Long"},
}};

// The Codes page builds its own rows (the sub-records, the description) but
// takes the labels and the names of its controls from here.
inline constexpr TLayout<CQBNMsgRecord, 5> CodeFields{{
    {"RecordType", &CQBNMsgRecord::RecordType, "Record Type", TControl::RecordType,
     TValueList::None, TFieldLookup::CodeType, "RecordType"},
    {"SubCount", &CQBNMsgRecord::SubCount, "# of Subrecords", TControl::Hex, TValueList::None,
     TFieldLookup::None, "SubCount"},
    // SubRecordFields, sub-record 1 first; the rows are CodeSubRec1 to 5.
    {"SubRecords", &CQBNMsgRecord::SubRecords, "", TControl::SubRecords, TValueList::None,
     TFieldLookup::None, "SubRec"},
    {"MsgID", &CQBNMsgRecord::MsgID, "Message ID"},
    {"Unknown4", &CQBNMsgRecord::Unknown4, "Unknown", TControl::Hex, TValueList::None,
     TFieldLookup::None, "Unknown4"},
}};

// Byte coding walks this table, but ReadField and WriteField call the sub-record's own Read and
// Write. Both ways have to agree on order and widths, and the widths here have to add up to
// CQBNSubRecord::Size, which TField::Width uses for the whole array. Otherwise a Code record's
// bytes would differ from those in its file.
inline constexpr TLayout<CQBNSubRecord, 5> SubRecordFields{{
    {"Not", &CQBNSubRecord::Not, "", TControl::None},
    {"SectNumber", &CQBNSubRecord::SectNumber, "", TControl::None},
    {"SectKind", &CQBNSubRecord::SectKind, "", TControl::None},
    {"SectIndex", &CQBNSubRecord::SectIndex, "", TControl::None},
    {"Extra", &CQBNSubRecord::Extra, "", TControl::None},
}};

// IsGlobal names no control, so it takes TField's default, a hex edit of the member's full width,
// and not a yes-or-no choice.
inline constexpr TLayout<CQBNFlagRecord, 4> FlagFields{{
    {"Index", &CQBNFlagRecord::Index, "Record &Index"},
    {"IsGlobal", &CQBNFlagRecord::IsGlobal, "Is &Flag Global ?"},
    {"GlobalRef", &CQBNFlagRecord::GlobalRef, "Global &Reference"},
    {"Hash", &CQBNFlagRecord::Hash, "Variable &Hash", TControl::Hash, TValueList::None,
     TFieldLookup::Hash},
}};

// The layout of record kind R.
template <class R> constexpr const auto& LayoutOf();
// The general template has no body, so asking for the layout of a type without a specialization
// fails to compile; generic callers have to branch around such types first. Each specialization
// returns a reference to the table itself, not a copy, because the walks take the table as a
// template argument and that needs an object with static storage.
template <> constexpr const auto& LayoutOf<CQBNItemRecord>() {
    return ItemFields;
}
template <> constexpr const auto& LayoutOf<CQBNCharRecord>() {
    return NPCFields;
}
template <> constexpr const auto& LayoutOf<CQBNLocRecord>() {
    return LocationFields;
}
template <> constexpr const auto& LayoutOf<CQBNLenRecord>() {
    return LengthFields;
}
template <> constexpr const auto& LayoutOf<CQBNMobRecord>() {
    return MobFields;
}
// The one page layout with a sub-records row. The form walks without a subRecords argument pass
// over that row silently, so a caller that wants the sub-records moved has to supply one.
template <> constexpr const auto& LayoutOf<CQBNMsgRecord>() {
    return CodeFields;
}
template <> constexpr const auto& LayoutOf<CQBNFlagRecord>() {
    return FlagFields;
}
// A part of a Code record and not a page of its own: its rows name no control to walk.
template <> constexpr const auto& LayoutOf<CQBNSubRecord>() {
    return SubRecordFields;
}
