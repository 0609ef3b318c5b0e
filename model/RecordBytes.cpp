/*
 * Turns a record in memory into its flat bytes and back, low byte first and with no padding
 * between fields. Each RecordToBytes or RecordFromBytes overload for a kind with a layout picks
 * that table, and Encode or Decode expands it into one field call per row. Every field call
 * returns the pointer just past its bytes, which is where the next one starts. No length is passed
 * or checked, so the caller's buffer must hold the whole layout.
 */
#include "RecordBytes.h"

#include "CQBNUnknownRecord.h"
#include "RecordLayouts.h"

namespace {

// Walks the same layout tables as Read and Write, field by field chosen at
// compile time, so the bytes cannot drift from the file's and a record costs
// a few stores: the history codes whole sections at every change.
template <const auto& Fields, std::size_t I, class R>
std::uint8_t* EncodeField(const R& record, std::uint8_t* out);
// Declared ahead because the calls form a ring: DecodeAll calls DecodeField, which calls Decode
// again for sub-records.
template <const auto& Fields, std::size_t I, class R>
const std::uint8_t* DecodeField(R& record, const std::uint8_t* in);

// The comma fold runs left to right, so the rows are coded in table order and each picks up the
// pointer the one before it left.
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
    // The index is a constant here, so std::get yields a member pointer of the field's real type,
    // and sizeof below gives its width.
    constexpr auto member = std::get<field.Member.index()>(field.Member);
    if constexpr (field.IsSubRecords()) {
        // Goes over the whole array, so every sub-record is coded whatever SubCount holds.
        for (const CQBNSubRecord& sub : record.*member)
            out = Encode<SubRecordFields>(sub, out);
    } else {
        const auto value = record.*member;
        // Low byte first whatever the machine's own order: a 16-bit 0x1234 goes out as 34 12.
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
        // Gathered unsigned in 32 bits, as wide as the widest plain field, so a fourth byte
        // shifted by 24 cannot run into a sign bit.
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < sizeof(TValue); ++i)
            value |= std::uint32_t{*in++} << (8 * i);
        record.*member = static_cast<TValue>(value);
    }
    return in;
}

} // namespace

void RecordToBytes(const CQBNItemRecord& record, std::uint8_t* out) {
    Encode<ItemFields>(record, out);
}
void RecordToBytes(const CQBNCharRecord& record, std::uint8_t* out) {
    Encode<NPCFields>(record, out);
}
void RecordToBytes(const CQBNLocRecord& record, std::uint8_t* out) {
    Encode<LocationFields>(record, out);
}
void RecordToBytes(const CQBNLenRecord& record, std::uint8_t* out) {
    Encode<LengthFields>(record, out);
}
void RecordToBytes(const CQBNMobRecord& record, std::uint8_t* out) {
    Encode<MobFields>(record, out);
}
void RecordToBytes(const CQBNMsgRecord& record, std::uint8_t* out) {
    Encode<CodeFields>(record, out);
}
void RecordToBytes(const CQBNFlagRecord& record, std::uint8_t* out) {
    Encode<FlagFields>(record, out);
}
// This kind has no layout table, so nothing is written and the buffer stays as it was.
void RecordToBytes(const CQBNUnknownRecord&, std::uint8_t*) {}

void RecordFromBytes(CQBNItemRecord& record, const std::uint8_t* in) {
    Decode<ItemFields>(record, in);
}
void RecordFromBytes(CQBNCharRecord& record, const std::uint8_t* in) {
    Decode<NPCFields>(record, in);
}
void RecordFromBytes(CQBNLocRecord& record, const std::uint8_t* in) {
    Decode<LocationFields>(record, in);
}
void RecordFromBytes(CQBNLenRecord& record, const std::uint8_t* in) {
    Decode<LengthFields>(record, in);
}
void RecordFromBytes(CQBNMobRecord& record, const std::uint8_t* in) {
    Decode<MobFields>(record, in);
}
void RecordFromBytes(CQBNMsgRecord& record, const std::uint8_t* in) {
    Decode<CodeFields>(record, in);
}
void RecordFromBytes(CQBNFlagRecord& record, const std::uint8_t* in) {
    Decode<FlagFields>(record, in);
}
// The record likewise keeps what it holds, and no byte is read.
void RecordFromBytes(CQBNUnknownRecord&, const std::uint8_t*) {}
