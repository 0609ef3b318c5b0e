#include "RecordBytes.h"

#include "CQBNUnknownRecord.h"
#include "RecordLayouts.h"

namespace {

// Walks the same layout tables as Read and Write, so the bytes cannot drift
// from the file's.
template <class R, std::size_t N>
std::uint8_t* Encode(const TLayout<R, N>& fields, const R& record, std::uint8_t* out) {
    for (const TField<R>& field : fields) {
        if (field.IsSubRecords()) {
            for (const CQBNSubRecord& sub : field.SubRecords(record))
                out = Encode(SubRecordFields, sub, out);
            continue;
        }
        const std::uint32_t value = field.Get(record);
        for (int i = 0; i < field.Width(); ++i)
            *out++ = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return out;
}

template <class R, std::size_t N>
const std::uint8_t* Decode(const TLayout<R, N>& fields, R& record, const std::uint8_t* in) {
    for (const TField<R>& field : fields) {
        if (field.IsSubRecords()) {
            for (CQBNSubRecord& sub : field.SubRecords(record))
                in = Decode(SubRecordFields, sub, in);
            continue;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < field.Width(); ++i)
            value |= std::uint32_t{*in++} << (8 * i);
        field.Set(record, value);
    }
    return in;
}

} // namespace

void RecordToBytes(const CQBNItemRecord& record, std::uint8_t* out) {
    Encode(ItemFields, record, out);
}
void RecordToBytes(const CQBNCharRecord& record, std::uint8_t* out) {
    Encode(NPCFields, record, out);
}
void RecordToBytes(const CQBNLocRecord& record, std::uint8_t* out) {
    Encode(LocationFields, record, out);
}
void RecordToBytes(const CQBNLenRecord& record, std::uint8_t* out) {
    Encode(LengthFields, record, out);
}
void RecordToBytes(const CQBNMobRecord& record, std::uint8_t* out) {
    Encode(MobFields, record, out);
}
void RecordToBytes(const CQBNMsgRecord& record, std::uint8_t* out) {
    Encode(CodeFields, record, out);
}
void RecordToBytes(const CQBNFlagRecord& record, std::uint8_t* out) {
    Encode(FlagFields, record, out);
}
void RecordToBytes(const CQBNUnknownRecord&, std::uint8_t*) {}

void RecordFromBytes(CQBNItemRecord& record, const std::uint8_t* in) {
    Decode(ItemFields, record, in);
}
void RecordFromBytes(CQBNCharRecord& record, const std::uint8_t* in) {
    Decode(NPCFields, record, in);
}
void RecordFromBytes(CQBNLocRecord& record, const std::uint8_t* in) {
    Decode(LocationFields, record, in);
}
void RecordFromBytes(CQBNLenRecord& record, const std::uint8_t* in) {
    Decode(LengthFields, record, in);
}
void RecordFromBytes(CQBNMobRecord& record, const std::uint8_t* in) {
    Decode(MobFields, record, in);
}
void RecordFromBytes(CQBNMsgRecord& record, const std::uint8_t* in) {
    Decode(CodeFields, record, in);
}
void RecordFromBytes(CQBNFlagRecord& record, const std::uint8_t* in) {
    Decode(FlagFields, record, in);
}
void RecordFromBytes(CQBNUnknownRecord&, const std::uint8_t*) {}
