#include "CTextReader.h"

#include "RefDataTest.h"

#include <string>
#include <string_view>

namespace {

class TextReader : public RefDataTest {};

struct TLineCase {
    const char* Name;
    std::size_t Before; // bytes of the line ahead of the long one, so it crosses a buffer
    std::size_t Length;
    bool Refused;
};

void PrintTo(const TLineCase& row, std::ostream* out) {
    *out << row.Name;
}

class TextReaderLines : public TextReader, public testing::WithParamInterface<TLineCase> {};

} // namespace

// Lines up to the limit come whole, wherever they cross the reader's buffer;
// one byte more is a damaged file, named by its line.
TEST_P(TextReaderLines, TakesLinesUpToTheLimit) {
    const TLineCase& c = GetParam();
    const std::string first(c.Before, 'a');
    const std::string longLine(c.Length, 'b');
    CTextReader reader;
    ASSERT_TRUE(reader.Open(Put("file.txt", first + "\n" + longLine + "\nlast\n"),
                            {"Test file damaged.", 256 * MiB}));
    std::string_view line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, first);
    if (c.Refused) {
        EXPECT_EQ(RAISED_MESSAGE(reader.ReadLine(line)),
                  "Test file damaged. Line 2 is longer than 65536 bytes.");
        return;
    }
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, longLine);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.ReadLine(line));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextReaderLines,
    testing::Values(TLineCase{"AtTheLimitFromTheStart", 0, MaxTextLineLength, false},
                    TLineCase{"AtTheLimitAcrossTheBuffer", 1000, MaxTextLineLength, false},
                    TLineCase{"OneOverFromTheStart", 0, MaxTextLineLength + 1, true},
                    TLineCase{"OneOverAcrossTheBuffer", 1000, MaxTextLineLength + 1, true},
                    TLineCase{"FarOverAcrossBuffers", 10, 5 * MaxTextLineLength, true}),
    [](const testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.Name); });

// Read by words, lines count too: line ends in the blank space between words
// number the lines, and a line of many short words is as long as its bytes.
TEST_F(TextReader, WordsOnAnOverLongLineAreRefusedWithItsNumber) {
    std::string words;
    while (words.size() <= MaxTextLineLength)
        words += "w ";
    CTextReader reader;
    ASSERT_TRUE(reader.Open(Put("file.txt", "one\n\ntwo " + words + "\nthree\n"),
                            {"Test file damaged.", 256 * MiB}));
    std::string word;
    EXPECT_EQ(reader.ReadWord(word, 10), CTextReader::TWord::Word);
    EXPECT_EQ(word, "one");
    EXPECT_EQ(RAISED_MESSAGE(while (reader.ReadWord(word, 10) == CTextReader::TWord::Word){}),
              "Test file damaged. Line 3 is longer than 65536 bytes.");
}

TEST_F(TextReader, WordsOnLinesUpToTheLimitAreTaken) {
    const std::string full(MaxTextLineLength - 2, 'x'); // lines of exactly the limit
    CTextReader reader;
    ASSERT_TRUE(reader.Open(Put("file.txt", "a " + full + "\n" + full + " b\n"),
                            {"Test file damaged.", 256 * MiB}));
    std::string word;
    int words = 0;
    while (reader.ReadWord(word, 10) != CTextReader::TWord::End)
        ++words;
    EXPECT_EQ(words, 4);
}
