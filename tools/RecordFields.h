#pragma once

#include "CQBNCharRecord.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "CQBNSubRecord.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>

// The fields of each record kind in file order, by name and width, so that
// dump, export and import walk one description of the layouts instead of
// spelling every field out three times. The member pointer's type carries the
// width: a kind whose member changes width no longer fits its table and the
// build says so.

template <class R> struct TField {
    const char* Name;
    std::variant<std::uint8_t R::*, std::uint16_t R::*, std::uint32_t R::*> Member;
    // A variable hash: dump shows the hash database's string beside it.
    bool IsHash = false;

    // Bytes the field takes in the file.
    constexpr int Width() const { return Member.index() == 0 ? 1 : Member.index() == 1 ? 2 : 4; }
    std::uint32_t Get(const R& record) const {
        return std::visit([&](auto member) { return std::uint32_t{record.*member}; }, Member);
    }
    // value must fit Width(); import checks that first.
    void Set(R& record, std::uint32_t value) const {
        std::visit(
            [&](auto member) {
                using TValue = std::remove_reference_t<decltype(record.*member)>;
                record.*member = static_cast<TValue>(value);
            },
            Member);
    }
};

// Largest value of a field of that many bytes.
constexpr std::uint32_t MaxOfWidth(int width) {
    return width >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * width)) - 1;
}

template <class R, std::size_t N> constexpr int LayoutSize(const std::array<TField<R>, N>& fields) {
    int size = 0;
    for (const auto& field : fields)
        size += field.Width();
    return size;
}

inline constexpr std::array<TField<CQBNItemRecord>, 8> ItemFields{{
    {"Index", &CQBNItemRecord::Index},
    {"Type", &CQBNItemRecord::Type},
    {"Category", &CQBNItemRecord::Category},
    {"SubCategory", &CQBNItemRecord::SubCategory},
    {"Hash", &CQBNItemRecord::Hash, true},
    {"NullBytes", &CQBNItemRecord::NullBytes},
    {"MsgID1", &CQBNItemRecord::MsgID1},
    {"MsgID2", &CQBNItemRecord::MsgID2},
}};

inline constexpr std::array<TField<CQBNCharRecord>, 9> NPCFields{{
    {"Index", &CQBNCharRecord::Index},
    {"Gender", &CQBNCharRecord::Gender},
    {"Face", &CQBNCharRecord::Face},
    {"Unknown", &CQBNCharRecord::Unknown},
    {"Group", &CQBNCharRecord::Group},
    {"Hash", &CQBNCharRecord::Hash, true},
    {"NullBytes", &CQBNCharRecord::NullBytes},
    {"MsgID1", &CQBNCharRecord::MsgID1},
    {"MsgID2", &CQBNCharRecord::MsgID2},
}};

inline constexpr std::array<TField<CQBNLocRecord>, 11> LocationFields{{
    {"Index", &CQBNLocRecord::Index},
    {"NullShort", &CQBNLocRecord::NullShort},
    {"General", &CQBNLocRecord::General},
    {"Secondary", &CQBNLocRecord::Secondary},
    {"Type", &CQBNLocRecord::Type},
    {"Unknown", &CQBNLocRecord::Unknown},
    {"Garbage", &CQBNLocRecord::Garbage},
    {"Hash", &CQBNLocRecord::Hash, true},
    {"NullLong", &CQBNLocRecord::NullLong},
    {"MsgID1", &CQBNLocRecord::MsgID1},
    {"MsgID2", &CQBNLocRecord::MsgID2},
}};

inline constexpr std::array<TField<CQBNLenRecord>, 11> LengthFields{{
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
    {"Hash", &CQBNLenRecord::Hash, true},
}};

inline constexpr std::array<TField<CQBNMobRecord>, 6> MobFields{{
    {"Index", &CQBNMobRecord::Index},
    {"NullShort", &CQBNMobRecord::NullShort},
    {"MobType", &CQBNMobRecord::MobType},
    {"Unknown1", &CQBNMobRecord::Unknown1},
    {"Hash", &CQBNMobRecord::Hash, true},
    {"NullLong", &CQBNMobRecord::NullLong},
}};

inline constexpr std::array<TField<CQBNFlagRecord>, 4> FlagFields{{
    {"Index", &CQBNFlagRecord::Index},
    {"IsGlobal", &CQBNFlagRecord::IsGlobal},
    {"GlobalRef", &CQBNFlagRecord::GlobalRef},
    {"Hash", &CQBNFlagRecord::Hash, true},
}};

// A Code record is RecordType and SubCount, the five sub-records, then MsgID
// and Unknown4.
inline constexpr std::array<TField<CQBNMsgRecord>, 2> CodeHeadFields{{
    {"RecordType", &CQBNMsgRecord::RecordType},
    {"SubCount", &CQBNMsgRecord::SubCount},
}};
inline constexpr std::array<TField<CQBNMsgRecord>, 2> CodeTailFields{{
    {"MsgID", &CQBNMsgRecord::MsgID},
    {"Unknown4", &CQBNMsgRecord::Unknown4},
}};
inline constexpr std::array<TField<CQBNSubRecord>, 5> SubRecordFields{{
    {"Not", &CQBNSubRecord::Not},
    {"SectNumber", &CQBNSubRecord::SectNumber},
    {"SectKind", &CQBNSubRecord::SectKind},
    {"SectIndex", &CQBNSubRecord::SectIndex},
    {"Extra", &CQBNSubRecord::Extra},
}};

static_assert(LayoutSize(ItemFields) == 19);
static_assert(LayoutSize(NPCFields) == 20);
static_assert(LayoutSize(LocationFields) == 24);
static_assert(LayoutSize(LengthFields) == 33);
static_assert(LayoutSize(MobFields) == 14);
static_assert(LayoutSize(FlagFields) == 8);
static_assert(LayoutSize(SubRecordFields) == CQBNSubRecord::Size);
static_assert(LayoutSize(CodeHeadFields) + CQBNMsgRecord::MaxSubRecords * CQBNSubRecord::Size +
                  LayoutSize(CodeTailFields) ==
              87);

// The record sections of a quest file: number, the name used as JSON key and
// in dumps, the kind and its fields. Code records are handled on their own.
template <class R, std::size_t N> struct TRecordSection {
    using Record = R;

    std::uint32_t Number;
    const char* Name;
    const std::array<TField<R>, N>& Fields;
};

// Calls visit once per section of fixed-field records, in section order, with
// a TRecordSection; the Codes (section 9) come between Mobs and Flags and are
// visited through visitCodes.
template <class TVisit, class TVisitCodes>
void ForEachRecordSection(TVisit&& visit, TVisitCodes&& visitCodes) {
    visit(TRecordSection<CQBNItemRecord, 8>{1, "Items", ItemFields});
    visit(TRecordSection<CQBNCharRecord, 9>{4, "NPCs", NPCFields});
    visit(TRecordSection<CQBNLocRecord, 11>{5, "Locations", LocationFields});
    visit(TRecordSection<CQBNLenRecord, 11>{7, "Lengths", LengthFields});
    visit(TRecordSection<CQBNMobRecord, 6>{8, "Mobs", MobFields});
    visitCodes(std::uint32_t{9}, "Codes");
    visit(TRecordSection<CQBNFlagRecord, 4>{10, "Flags", FlagFields});
}
