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

inline constexpr TLayout<CQBNItemRecord, 8> ItemFields{{
    {"Index", &CQBNItemRecord::Index},
    {"Type", &CQBNItemRecord::Type},
    {"Category", &CQBNItemRecord::Category},
    {"SubCategory", &CQBNItemRecord::SubCategory},
    {"Hash", &CQBNItemRecord::Hash, TFieldLookup::Hash},
    {"NullBytes", &CQBNItemRecord::NullBytes},
    {"MsgID1", &CQBNItemRecord::MsgID1},
    {"MsgID2", &CQBNItemRecord::MsgID2},
}};

inline constexpr TLayout<CQBNCharRecord, 9> NPCFields{{
    {"Index", &CQBNCharRecord::Index},
    {"Gender", &CQBNCharRecord::Gender},
    {"Face", &CQBNCharRecord::Face},
    {"Unknown", &CQBNCharRecord::Unknown},
    {"Group", &CQBNCharRecord::Group},
    {"Hash", &CQBNCharRecord::Hash, TFieldLookup::Hash},
    {"NullBytes", &CQBNCharRecord::NullBytes},
    {"MsgID1", &CQBNCharRecord::MsgID1},
    {"MsgID2", &CQBNCharRecord::MsgID2},
}};

inline constexpr TLayout<CQBNLocRecord, 11> LocationFields{{
    {"Index", &CQBNLocRecord::Index},
    {"NullShort", &CQBNLocRecord::NullShort},
    {"General", &CQBNLocRecord::General},
    {"Secondary", &CQBNLocRecord::Secondary},
    {"Type", &CQBNLocRecord::Type},
    {"Unknown", &CQBNLocRecord::Unknown},
    {"Garbage", &CQBNLocRecord::Garbage},
    {"Hash", &CQBNLocRecord::Hash, TFieldLookup::Hash},
    {"NullLong", &CQBNLocRecord::NullLong},
    {"MsgID1", &CQBNLocRecord::MsgID1},
    {"MsgID2", &CQBNLocRecord::MsgID2},
}};

inline constexpr TLayout<CQBNLenRecord, 11> LengthFields{{
    {"Index", &CQBNLenRecord::Index},
    {"Unknown1", &CQBNLenRecord::Unknown1},
    {"Unknown2", &CQBNLenRecord::Unknown2},
    {"Type", &CQBNLenRecord::Type},
    {"Minimum", &CQBNLenRecord::Minimum},
    {"Maximum", &CQBNLenRecord::Maximum},
    {"NullLong1", &CQBNLenRecord::NullLong1},
    {"NullLong2", &CQBNLenRecord::NullLong2},
    {"Link1", &CQBNLenRecord::Link1},
    {"Link2", &CQBNLenRecord::Link2},
    {"Hash", &CQBNLenRecord::Hash, TFieldLookup::Hash},
}};

inline constexpr TLayout<CQBNMobRecord, 6> MobFields{{
    {"Index", &CQBNMobRecord::Index},
    {"NullShort", &CQBNMobRecord::NullShort},
    {"MobType", &CQBNMobRecord::MobType},
    {"Unknown1", &CQBNMobRecord::Unknown1},
    {"Hash", &CQBNMobRecord::Hash, TFieldLookup::Hash},
    {"NullLong", &CQBNMobRecord::NullLong},
}};

inline constexpr TLayout<CQBNMsgRecord, 5> CodeFields{{
    {"RecordType", &CQBNMsgRecord::RecordType, TFieldLookup::CodeType},
    {"SubCount", &CQBNMsgRecord::SubCount},
    {"SubRecords", &CQBNMsgRecord::SubRecords}, // SubRecordFields, sub-record 1 first
    {"MsgID", &CQBNMsgRecord::MsgID},
    {"Unknown4", &CQBNMsgRecord::Unknown4},
}};

inline constexpr TLayout<CQBNSubRecord, 5> SubRecordFields{{
    {"Not", &CQBNSubRecord::Not},
    {"SectNumber", &CQBNSubRecord::SectNumber},
    {"SectKind", &CQBNSubRecord::SectKind},
    {"SectIndex", &CQBNSubRecord::SectIndex},
    {"Extra", &CQBNSubRecord::Extra},
}};

inline constexpr TLayout<CQBNFlagRecord, 4> FlagFields{{
    {"Index", &CQBNFlagRecord::Index},
    {"IsGlobal", &CQBNFlagRecord::IsGlobal},
    {"GlobalRef", &CQBNFlagRecord::GlobalRef},
    {"Hash", &CQBNFlagRecord::Hash, TFieldLookup::Hash},
}};

// The layout of record kind R.
template <class R> constexpr const auto& LayoutOf();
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
template <> constexpr const auto& LayoutOf<CQBNMsgRecord>() {
    return CodeFields;
}
template <> constexpr const auto& LayoutOf<CQBNFlagRecord>() {
    return FlagFields;
}
template <> constexpr const auto& LayoutOf<CQBNSubRecord>() {
    return SubRecordFields;
}
