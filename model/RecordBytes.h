#pragma once

#include "CQBNUnknownRecord.h"
#include "RecordLayouts.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// A record's bytes exactly as Write puts them in a file (Size() bytes at out),
// and back, without a file, for every kind with a layout (LayoutOf). Taking
// bytes back sets every field as it stands: the checks of reading a file do
// not run, so a record that the page stored with values a file would be
// refused for comes back the same.

namespace RecordBytesWalk {

// Walks the same layout tables as Read and Write, field by field chosen at
// compile time, so the bytes cannot drift from the file's and a record costs
// a few stores: the history codes whole sections at every change.
template <const auto& Fields, std::size_t I, class R>
std::uint8_t* EncodeField(const R& record, std::uint8_t* out);
template <const auto& Fields, std::size_t I, class R>
const std::uint8_t* DecodeField(R& record, const std::uint8_t* in);

template <const auto& Fields, class R, std::size_t... I>
std::uint8_t* EncodeAll(const R& record, std::uint8_t* out, std::index_sequence<I...>) {
    ((out = EncodeField<Fields, I>(record, out)), ...);
    return out;
}
template <const auto& Fields, class R, std::size_t... I>
const std::uint8_t* DecodeAll(R& record, const std::uint8_t* in, std::index_sequence<I...>) {
    ((in = DecodeField<Fields, I>(record, in)), ...);
    return in;
}

template <const auto& Fields, class R> std::uint8_t* Encode(const R& record, std::uint8_t* out) {
    return EncodeAll<Fields>(record, out, std::make_index_sequence<Fields.size()>{});
}
template <const auto& Fields, class R>
const std::uint8_t* Decode(R& record, const std::uint8_t* in) {
    return DecodeAll<Fields>(record, in, std::make_index_sequence<Fields.size()>{});
}

template <const auto& Fields, std::size_t I, class R>
std::uint8_t* EncodeField(const R& record, std::uint8_t* out) {
    constexpr const auto& field = Fields[I];
    constexpr auto member = std::get<field.Member.index()>(field.Member);
    if constexpr (field.IsSubRecords()) {
        for (const CQBNSubRecord& sub : record.*member)
            out = Encode<SubRecordFields>(sub, out);
    } else {
        const auto value = record.*member;
        for (std::size_t i = 0; i < sizeof value; ++i)
            *out++ = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return out;
}

template <const auto& Fields, std::size_t I, class R>
const std::uint8_t* DecodeField(R& record, const std::uint8_t* in) {
    constexpr const auto& field = Fields[I];
    constexpr auto member = std::get<field.Member.index()>(field.Member);
    if constexpr (field.IsSubRecords()) {
        for (CQBNSubRecord& sub : record.*member)
            in = Decode<SubRecordFields>(sub, in);
    } else {
        using TValue = std::remove_reference_t<decltype(record.*member)>;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < sizeof(TValue); ++i)
            value |= std::uint32_t{*in++} << (8 * i);
        record.*member = static_cast<TValue>(value);
    }
    return in;
}

} // namespace RecordBytesWalk

template <class R> void RecordToBytes(const R& record, std::uint8_t* out) {
    if constexpr (!std::is_same_v<R, CQBNUnknownRecord>)
        RecordBytesWalk::Encode<LayoutOf<R>()>(record, out);
}

template <class R> void RecordFromBytes(R& record, const std::uint8_t* in) {
    if constexpr (!std::is_same_v<R, CQBNUnknownRecord>)
        RecordBytesWalk::Decode<LayoutOf<R>()>(record, in);
}
