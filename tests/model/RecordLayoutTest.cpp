// Each kind's layout table against the kind: the widths add up to the
// record's size, no member stands twice, and walking the table reads and
// writes every field at its own offset.

#include "QuestBytes.h"
#include "RecordLayouts.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

template <class R, std::size_t N, const TLayout<R, N>& Table> struct TKind {
    using Record = R;
    static constexpr const TLayout<R, N>& Fields = Table;
};

using TItem = TKind<CQBNItemRecord, 8, ItemFields>;
using TNPC = TKind<CQBNCharRecord, 9, NPCFields>;
using TLocation = TKind<CQBNLocRecord, 11, LocationFields>;
using TLength = TKind<CQBNLenRecord, 11, LengthFields>;
using TMob = TKind<CQBNMobRecord, 6, MobFields>;
using TCode = TKind<CQBNMsgRecord, 5, CodeFields>;
using TFlag = TKind<CQBNFlagRecord, 4, FlagFields>;
using TSub = TKind<CQBNSubRecord, 5, SubRecordFields>;

// A record of the kind, and the size the kind states for itself.
template <class R> std::unique_ptr<R> Make() {
    if constexpr (std::is_same_v<R, CQBNSubRecord>)
        return std::make_unique<R>();
    else
        return std::make_unique<R>(nullptr);
}
template <class R> int SizeOf(const R& record) {
    if constexpr (std::is_same_v<R, CQBNSubRecord>)
        return CQBNSubRecord::Size;
    else
        return record.Size();
}

std::uint32_t ValueAt(const TBytes& bytes, int offset, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes.at(static_cast<std::size_t>(offset + i));
    return value;
}

// Expects each field to hold the bytes at its offset; returns the offset
// after the last field.
template <class R, std::size_t N>
int ExpectFieldsAt(const R& record, const TLayout<R, N>& fields, const TBytes& bytes, int offset,
                   const std::string& where) {
    for (const auto& field : fields) {
        if (field.IsSubRecords()) {
            int k = 0;
            for (const CQBNSubRecord& sub : field.SubRecords(record))
                offset = ExpectFieldsAt(sub, SubRecordFields, bytes, offset,
                                        where + field.Name + "[" + std::to_string(k++) + "].");
        } else {
            EXPECT_EQ(field.Get(record), ValueAt(bytes, offset, field.Width()))
                << where << field.Name << " at offset " << offset;
            offset += field.Width();
        }
    }
    return offset;
}

template <class TKindOf> class RecordLayout : public RecordFileTest {};

using TKinds = testing::Types<TItem, TNPC, TLocation, TLength, TMob, TCode, TFlag, TSub>;
TYPED_TEST_SUITE(RecordLayout, TKinds);

TYPED_TEST(RecordLayout, WidthsAddUpToTheRecordSize) {
    const auto record = Make<typename TypeParam::Record>();
    EXPECT_EQ(LayoutSize(TypeParam::Fields), SizeOf(*record));
}

TYPED_TEST(RecordLayout, NoMemberStandsTwice) {
    const auto& fields = TypeParam::Fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            EXPECT_NE(fields[i].Member, fields[j].Member)
                << fields[i].Name << ", " << fields[j].Name;
            EXPECT_STRNE(fields[i].Name, fields[j].Name);
        }
}

TYPED_TEST(RecordLayout, EachFieldIsReadAndWrittenAtItsOffset) {
    auto record = Make<typename TypeParam::Record>();
    // A distinct byte everywhere, so a field read from the wrong place shows.
    TBytes bytes(static_cast<std::size_t>(SizeOf(*record)));
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});

    {
        CBinFile file(bfRead, this->Put("record.in", bytes));
        ReadFields<TypeParam::Fields>(*record, file);
    }
    EXPECT_EQ(ExpectFieldsAt(*record, TypeParam::Fields, bytes, 0, ""), SizeOf(*record));

    const std::string path = this->PathOf("record.out");
    {
        CBinFile file(bfWrite, path);
        WriteFields<TypeParam::Fields>(*record, file);
        file.Close();
    }
    EXPECT_EQ(this->Get(path), bytes);
}

} // namespace
