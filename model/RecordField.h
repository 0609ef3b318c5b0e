#pragma once

#include "CBinFile.h"
#include "CQBNSubRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// What reference data names a field's value, for those that show it.
enum class TFieldLookup {
    None,
    Hash,     // a variable hash: the hash database's strings
    CodeType, // a code-record type: the type list's name
};

// How a field is edited on its record page.
enum class TControl : std::uint8_t {
    None,       // not on a page by itself (a part of a sub-record)
    Hex,        // a hex edit of the field's width
    Hash,       // a hash edit, showing the hash database's string
    CodedList,  // a drop-down list of named codes, List says which
    RecordType, // the list of code-record types
    SubRecords, // the five sub-record rows of the Codes page
};

// The value lists of the pages: for a CodedList field the list itself, for a
// Hex field the list linked to its edit, standing beside it.
enum class TValueList : std::uint8_t {
    None,
    NPCGender,
    LocGeneral,
    MobType,
    ItemMainType,
    ItemCategory,
    LocSecondary,
};

// Largest value of a field of that many bytes.
constexpr std::uint32_t MaxOfWidth(int width) {
    return width >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * width)) - 1;
}

// One field of a record layout: its name, the member that holds it and, with
// it, its width; how its page shows it: its label (the "&" letter focuses the
// field), its control and the name of the control after the page's prefix
// (null: the field's name and "Edit", so Face on the NPCs page is
// NPCFaceEdit). The member's type is the width (8-, 16- or 32-bit), so a table
// cannot disagree with its record. The Code record's five sub-records are one
// field, each of them laid out by SubRecordFields.
template <class R> struct TField {
    using TSubRecords = CQBNSubRecord (R::*)[SubRecordsPerCode];

    const char* Name;
    std::variant<std::uint8_t R::*, std::uint16_t R::*, std::uint32_t R::*, TSubRecords> Member;
    const char* Label = "";
    TControl Control = TControl::Hex;
    TValueList List = TValueList::None;
    TFieldLookup Lookup = TFieldLookup::None;
    const char* ControlName = nullptr;

    constexpr bool IsSubRecords() const { return Member.index() == 3; }
    // The control's name after the page's prefix.
    std::string ControlSuffix() const {
        return ControlName ? std::string(ControlName) : std::string(Name) + "Edit";
    }
    // Bytes the field takes in the file.
    constexpr int Width() const {
        constexpr int widths[] = {1, 2, 4, SubRecordsPerCode * CQBNSubRecord::Size};
        return widths[Member.index()];
    }

    // The value of a plain field.
    std::uint32_t Get(const R& record) const {
        return std::visit(
            [&](auto member) -> std::uint32_t {
                if constexpr (std::is_same_v<decltype(member), TSubRecords>)
                    return 0;
                else
                    return record.*member;
            },
            Member);
    }
    // Sets a plain field; value must not exceed MaxOfWidth(Width()).
    void Set(R& record, std::uint32_t value) const {
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), TSubRecords>)
                    record.*member =
                        static_cast<std::remove_reference_t<decltype(record.*member)>>(value);
            },
            Member);
    }
    // The sub-records of a sub-record field; empty for a plain one.
    std::span<CQBNSubRecord> SubRecords(R& record) const {
        if (const TSubRecords* member = std::get_if<TSubRecords>(&Member))
            return record.**member;
        return {};
    }
    std::span<const CQBNSubRecord> SubRecords(const R& record) const {
        if (const TSubRecords* member = std::get_if<TSubRecords>(&Member))
            return record.**member;
        return {};
    }
};

template <class R, std::size_t N> using TLayout = std::array<TField<R>, N>;

// Bytes a record of the layout takes in the file.
template <class R, std::size_t N> constexpr int LayoutSize(const TLayout<R, N>& fields) {
    int size = 0;
    for (const auto& field : fields)
        size += field.Width();
    return size;
}

// The walks of a constant table: each field's read or write is chosen at
// compile time, so a walk compiles to the plain sequence of calls.
namespace LayoutWalk {

template <const auto& Fields, std::size_t I, class R> void ReadField(R& record, CBinFile& file) {
    constexpr const auto& field = Fields[I];
    constexpr auto member = std::get<field.Member.index()>(field.Member);
    if constexpr (field.Member.index() == 0)
        record.*member = file.ReadByte();
    else if constexpr (field.Member.index() == 1)
        record.*member = file.ReadShort();
    else if constexpr (field.Member.index() == 2)
        record.*member = file.ReadLong();
    else
        for (CQBNSubRecord& sub : record.*member)
            sub.Read(file);
}

template <const auto& Fields, std::size_t I, class R>
void WriteField(const R& record, CBinFile& file) {
    constexpr const auto& field = Fields[I];
    constexpr auto member = std::get<field.Member.index()>(field.Member);
    if constexpr (field.Member.index() == 0)
        file.WriteByte(record.*member);
    else if constexpr (field.Member.index() == 1)
        file.WriteShort(record.*member);
    else if constexpr (field.Member.index() == 2)
        file.WriteLong(record.*member);
    else
        for (const CQBNSubRecord& sub : record.*member)
            sub.Write(file);
}

template <const auto& Fields, class R, std::size_t... I>
void ReadAll(R& record, CBinFile& file, std::index_sequence<I...>) {
    (ReadField<Fields, I>(record, file), ...);
}

template <const auto& Fields, class R, std::size_t... I>
void WriteAll(const R& record, CBinFile& file, std::index_sequence<I...>) {
    (WriteField<Fields, I>(record, file), ...);
}

} // namespace LayoutWalk

// Reads the fields of layout Fields in order, each with the read of its
// width, so a file cut inside a one-byte field raises EEndOfFile and one cut
// inside a wider field EFileError.
template <const auto& Fields, class R> void ReadFields(R& record, CBinFile& file) {
    LayoutWalk::ReadAll<Fields>(record, file, std::make_index_sequence<Fields.size()>{});
}

template <const auto& Fields, class R> void WriteFields(const R& record, CBinFile& file) {
    LayoutWalk::WriteAll<Fields>(record, file, std::make_index_sequence<Fields.size()>{});
}
