// The data files that ship with the editor, read where the editor reads them:
// beside the running executable, through the default constructors.

#include "AppPath.h"
#include "ComputeHash.h"
#include "TCodeList.h"
#include "THashList.h"

#include "RefDataTest.h"

namespace {

using ShippedData = RefDataTest;

TEST_F(ShippedData, HashListLoadsFromTheExecutableFolderWithKnownNames) {
    THashList list;
    EXPECT_EQ(list.DataFile(), ExecutableFolder() + "HashList.hld");
    // GoogleTest evaluates the streamed text only when the check fails, so Shown[0] is not touched
    // while the vector is empty.
    EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0].Text;
    EXPECT_EQ(list.Count(), 367u);
    EXPECT_EQ(list.Lookup(0x000002EE), "imp, inn, off");
    EXPECT_EQ(list.Lookup(ComputeHash("questgiver")), "questgiver");
    EXPECT_EQ(list.Lookup(ComputeHash("wereBrother")), "wereBrother");
    EXPECT_EQ(list.Lookup(0x00000001), "(Unknown)");
}

TEST_F(ShippedData, HashListIsInTheFormTheEditorWritesBack) {
    const std::string original = Get(ExecutableFolder() + "HashList.hld");
    const std::string copy = Put("HashList.hld", original);
    // Loading and saving both work on the copy, so the shipped file stays untouched while the two
    // are compared byte for byte.
    THashList(copy).SaveFile();
    EXPECT_EQ(Get(copy), original);
}

TEST_F(ShippedData, CodeListLoadsFromTheExecutableFolderWithKnownTypes) {
    TCodeList list;
    EXPECT_EQ(list.DataFile(), ExecutableFolder() + "CodeList.dat");
    EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0].Text;
    ASSERT_EQ(list.Count(), 70u);

    const TCodeRecordType& first = *list.Items().Get(1);
    EXPECT_EQ(first.Number, 0x00u);
    // rfind with start position 0 can match at the very beginning alone, so a result of 0 means
    // that the name starts with this prefix.
    EXPECT_EQ(first.Name.rfind("0x00 ", 0), 0u) << first.Name;

    const TCodeRecordType& window = list.Find(0x1F);
    EXPECT_EQ(window.SubRecordCount, 3u);
    // All five codes of the line are kept although the count is 3; the last two are filler that no
    // valid rank reaches.
    EXPECT_EQ(window.SubRecordTypes, (std::array<std::uint8_t, 5>{9, 1, 1, 2, 2}));
    EXPECT_EQ(window.Name.rfind("0x1F ", 0), 0u) << window.Name;
    EXPECT_EQ(window.Description.front(), ' ');
    EXPECT_EQ(window.Description.back(), ' ');
    // A code is handed out shifted left by eight bits, so code 9 at rank 1 gives 0x900. Code 1 at
    // rank 2 is an exception and gives the constant 0x12345678.
    EXPECT_EQ(list.GetSubRecordType(0x1F, 1), 0x00000900u);
    EXPECT_EQ(list.GetSubRecordType(0x1F, 2), 0x12345678u);

    EXPECT_EQ(list.GetSubRecordType(0x01, 2), 0x00000000u); // item
    EXPECT_EQ(list.GetSubRecordType(0x01, 3), 0x00000300u); // NPC
    EXPECT_EQ(list.GetSubRecordType(0x00, 3), 0x00000400u); // location
    EXPECT_EQ(list.GetSubRecordType(0x0C, 2), 0x00000600u); // timer
    EXPECT_EQ(list.GetSubRecordType(0x16, 2), 0x00000700u); // mob
    EXPECT_EQ(list.GetSubRecordCount(0x57), 5u);
    EXPECT_THROW(list.Find(0x0E), Exception);

    std::vector<std::string> names;
    std::array<std::uint32_t, TCodeList::MaxFilledTypes> numbers{};
    list.FillNames(names, numbers);
    EXPECT_EQ(names.size(), 70u);
    // The shipped list fills the array exactly, so its last slot holds the number of the last
    // type.
    EXPECT_EQ(numbers.back(), 0x57u);
    for (const TCodeRecordType* type : list.Items()) {
        EXPECT_GE(type->SubRecordCount, 1u) << type->Name;
        EXPECT_LE(type->SubRecordCount, 5u) << type->Name;
    }
}

} // namespace
