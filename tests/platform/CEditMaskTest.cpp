/*
 * Checks a fixed-layout text mask and the hexadecimal conversions used beside it. A mask mixes
 * literal characters with slots to fill, and is seen in two forms: the shown text, with literals
 * and "_" for unfilled slots, and the value text, with the slots alone. The tests are tables run
 * through one loop each. They cover parsing a mask, moving between the two forms, and edits that
 * either return a new caret or leave the text as it was.
 */
#include "CEditMask.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

// The backslash makes the 0 a literal; without it, 0 is a digit slot, as in Number. "A" is a slot
// that takes letters and digits.
const char* const Char = "!\\0x AA;0;_";
const char* const Short = "!\\0x AA AA;0;_";
const char* const Long = "!\\0x AA AA AA AA;0;_";
const char* const Number = "!00;0;_";

// A mask whose positions hold the shown text given.
CEditMask MaskShowing(const char* mask, const std::string& shown) {
    CEditMask m(mask);
    // A failed expectation is recorded but the mask is still returned, since ASSERT macros cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(m.SetShownText(shown)) << shown;
    return m;
}

} // namespace

// Length counts literals and slots together: "0x __ __" is 8 characters long with 4 slots.
struct TLayoutCase {
    const char* Mask;
    std::size_t Length;
    std::size_t Slots;
    const char* Shown;
};

TEST(CEditMask, LayoutOfTheMasksInUse) {
    const TLayoutCase cases[] = {
        {Char, 5, 2, "0x __"},
        {Short, 8, 4, "0x __ __"},
        {Long, 14, 8, "0x __ __ __ __"},
        {Number, 2, 2, "__"},
    };
    for (const auto& c : cases) {
        CEditMask mask(c.Mask);
        EXPECT_EQ(mask.Length(), c.Length) << c.Mask;
        EXPECT_EQ(mask.SlotCount(), c.Slots) << c.Mask;
        EXPECT_EQ(mask.ShownText(), c.Shown) << c.Mask;
        EXPECT_EQ(mask.ValueText(), "") << c.Mask;
        EXPECT_EQ(mask.Mask(), c.Mask);
    }
}

TEST(CEditMask, OtherMasksAreRefusedNamingTheMask) {
    for (const char* mask : {"", "AA", "!AA", "!\\0x AA;1;_", "!\\0x AA;0; ", "!LL;0;_", "!99;0;_",
                             ">!AA;0;_", "!AA\\;0;_", "!\\0x;0;_", "!\\0x #A;0;_"}) {
        try {
            CEditMask m(mask);
            ADD_FAILURE() << "accepted " << mask;
        } catch (const EBadMaskType&) {
            // This handler stands ahead of the general one, so that a value error is reported as
            // the wrong type instead of being judged by its message.
            ADD_FAILURE() << "a mask is not a value: " << mask;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Unsupported edit mask \"") + mask + "\"");
        }
    }
}

// Value is not looked at in rows that carry an Error.
struct TReadCase {
    const char* Text;
    std::size_t Digits;
    std::uint32_t Value;
    const char* Error; // nullptr when the text reads
};

// A wrong length gives the bare class name, while a bad character in text of the right length adds
// an explanation. "0x12" has the four characters asked for, so it fails on its "x" and not on its
// length.
TEST(HexDigits, ReadExactlyTheWidthOfUpperCaseDigits) {
    const TReadCase cases[] = {
        {"1F", 2, 0x1F, nullptr},
        {"1234", 4, 0x1234, nullptr},
        {"8000", 4, 0x8000, nullptr},
        {"FFFFFFFF", 8, 0xFFFFFFFF, nullptr},
        {"00000000", 8, 0, nullptr},
        {"09AF", 4, 0x09AF, nullptr},
        {"234", 4, 0, "EBadMaskType"},
        {"", 2, 0, "EBadMaskType"},
        {"12345", 4, 0, "EBadMaskType"},
        {"1234", 2, 0, "EBadMaskType"},
        {"12 4", 4, 0, "EBadMaskType : Not Hex Character."},
        {"12a4", 4, 0, "EBadMaskType : Not Hex Character."},
        {"1G", 2, 0, "EBadMaskType : Not Hex Character."},
        {"0x12", 4, 0, "EBadMaskType : Not Hex Character."},
    };
    for (const auto& c : cases) {
        if (!c.Error) {
            EXPECT_EQ(ReadHexDigits(c.Text, c.Digits), c.Value) << c.Text;
            // Writing the value back must restore leading zeros too: 0x09AF at four digits is
            // "09AF".
            EXPECT_EQ(HexDigits(c.Value, c.Digits), c.Text);
            continue;
        }
        try {
            ReadHexDigits(c.Text, c.Digits);
            ADD_FAILURE() << "read " << c.Text;
        } catch (const EBadMaskType& e) {
            EXPECT_EQ(e.Message(), c.Error) << c.Text;
        }
    }
}

// Digits above the width are dropped without an error, so 0x12345678 at width 2 gives "78"; short
// values are padded with zeros.
TEST(HexDigits, WriteTheLowDigitsMostSignificantFirst) {
    EXPECT_EQ(HexDigits(0x12345678, 2), "78");
    EXPECT_EQ(HexDigits(0x12345678, 4), "5678");
    EXPECT_EQ(HexDigits(0xABCDEF01, 8), "ABCDEF01");
    EXPECT_EQ(HexDigits(5, 4), "0005");
}

struct TValueCase {
    const char* Mask;
    const char* Shown;
    const char* Value;
};

// In "0x 12 _4" the slots hold 1, 2, unfilled, 4, which reads "12 4". In "0x _2 34" the unfilled
// slot comes first and vanishes, giving "234". Trailing ones stay as blanks, so "0x 1_ __" gives
// "1" and three blanks.
TEST(CEditMask, ValueTextDropsLeadingUnfilledAndReadsLaterOnesAsBlanks) {
    const TValueCase cases[] = {
        {Short, "0x 12 34", "1234"},
        {Short, "0x _2 34", "234"},
        {Short, "0x __ _4", "4"},
        {Short, "0x 12 _4", "12 4"},
        {Short, "0x 1_ __", "1   "},
        {Short, "0x __ __", ""},
        {Long, "0x 12 34 56 7_", "1234567 "},
        {Number, "_5", "5"},
        {Number, "5_", "5 "},
        {Char, "0x ab", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskShowing(c.Mask, c.Shown).ValueText(), c.Value) << c.Shown;
}

// The last character goes into the last slot, so "123456" loses its first two in a four-slot mask.
// A character its slot cannot take leaves that slot unfilled: "-F" shows "_F", and "A5" in a digit
// mask shows "_5".
TEST(CEditMask, SetValueTextFillsRightAlignedAndRoundTrips) {
    const TValueCase cases[] = {
        {Short, "0x 12 34", "1234"},   {Short, "0x _2 34", "234"},  {Short, "0x __ __", ""},
        {Short, "0x 34 56", "123456"}, {Short, "0x 12 _4", "12 4"}, {Short, "0x 1_ __", "1   "},
        {Char, "0x _F", "-F"},         {Number, "_5", "A5"},        {Number, "07", "07"},
    };
    for (const auto& c : cases) {
        CEditMask mask(c.Mask);
        mask.SetValueText(c.Value);
        EXPECT_EQ(mask.ShownText(), c.Shown) << c.Value;
        std::string value = mask.ValueText();
        // The value read back may differ from the one set ("123456" comes back as "3456"), yet it
        // must show the same text.
        mask.SetValueText(value);
        EXPECT_EQ(mask.ShownText(), c.Shown) << "round trip of " << c.Value;
    }
}

TEST(CEditMask, ShownTextOfAnotherLayoutIsRefused) {
    CEditMask mask(Short);
    mask.SetValueText("1234");
    // In turn: no literals, one character too many, a wrong letter, a wrong separator, and a
    // character no slot takes.
    for (const char* shown : {"1234", "0x 12 345", "0y 12 34", "0x 12-34", "0x 1! 34"})
        EXPECT_FALSE(mask.SetShownText(shown)) << shown;
    EXPECT_EQ(mask.ShownText(), "0x 12 34");
    // A blank in a slot counts as unfilled, just like "_": the slots are 5, blank, 6, unfilled.
    EXPECT_TRUE(mask.SetShownText("0x 5  6_"));
    EXPECT_EQ(mask.ValueText(), "5 6 ");
}

// Edit returns the new caret, or nothing when the edit is refused; Caret is then ignored.
struct TEditCase {
    const char* Name;
    const char* Mask;
    const char* Before;
    std::function<std::optional<std::size_t>(CEditMask&)> Edit;
    const char* After; // nullptr: refused, nothing changed
    std::size_t Caret;
};

TEST(CEditMask, EditingKeysAtTheCaret) {
    using R = CEditMask::TRange;
    const TEditCase cases[] = {
        {"type at the start skips the literals", Short, "0x 00 00",
         [](CEditMask& m) {
             // Positions 0 to 2 are literals, so the digit lands at 3 and the caret follows it to
             // 4.
             return m.Type(R{0, 0}, '1');
         },
         "0x 10 00", 4},
        {"type before a blank jumps over it", Short, "0x 00 00",
         [](CEditMask& m) {
             // The caret would come to rest on the blank at 5, so it moves on to the next slot, 6.
             return m.Type(R{4, 4}, '5');
         },
         "0x 05 00", 6},
        {"type into the last position ends at the end", Short, "0x 00 00",
         [](CEditMask& m) {
             return m.Type(R{7, 7}, 'F');
         },
         "0x 00 0F", 8},
        {"type at the end is refused", Short, "0x 00 00",
         [](CEditMask& m) {
             return m.Type(R{8, 8}, '1');
         },
         nullptr, 0},
        {"type a non-alphanumeric is refused", Short, "0x 12 34",
         [](CEditMask& m) {
             // The character is checked before the selection is cleared; otherwise a refused key
             // would wipe the four digits.
             return m.Type(R{3, 8}, '-');
         },
         nullptr, 0},
        {"type a letter into a digit position is refused", Number, "12",
         [](CEditMask& m) {
             return m.Type(R{0, 0}, 'A');
         },
         nullptr, 0},
        {"type a digit into a digit position", Number, "12",
         [](CEditMask& m) {
             return m.Type(R{1, 1}, '9');
         },
         "19", 2},
        {"type over a selection clears it", Short, "0x 12 34",
         [](CEditMask& m) {
             // All four slots are emptied first, then the digit fills the slot at 3.
             return m.Type(R{3, 8}, '7');
         },
         "0x 7_ __", 4},
        {"type over a selection of literals only", Short, "0x 12 34",
         [](CEditMask& m) {
             // The range holds no slot, so nothing is cleared and only the 1 at position 3 is
             // overwritten.
             return m.Type(R{0, 3}, '9');
         },
         "0x 92 34", 4},
        {"backspace clears the position before the caret", Short, "0x 12 34",
         [](CEditMask& m) {
             // Position 5 is a literal, so the slot at 4 is the one cleared, and the caret goes
             // there.
             return m.Backspace(R{6, 6});
         },
         "0x 1_ 34", 4},
        {"backspace before the first position is refused", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Backspace(R{3, 3});
         },
         nullptr, 0},
        {"backspace clears a selection", Short, "0x 12 34",
         [](CEditMask& m) {
             // The end of a range is exclusive: slots 4 and 6 are cleared, and 7 keeps its digit.
             return m.Backspace(R{4, 7});
         },
         "0x 1_ _4", 4},
        {"delete on a literal clears the next position", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Delete(R{5, 5});
         },
         "0x 12 _4", 6},
        {"delete the first digit", Short, "0x 12 34",
         [](CEditMask& m) {
             // The caret stops at the cleared slot and does not go past it, unlike after typing.
             return m.Delete(R{0, 0});
         },
         "0x _2 34", 3},
        {"delete at the end is refused", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Delete(R{8, 8});
         },
         nullptr, 0},
        {"delete a selection", Long, "0x 12 34 56 78",
         [](CEditMask& m) {
             return m.Delete(R{0, 14});
         },
         "0x __ __ __ __", 0},
        {"paste digits", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Paste(R{3, 3}, "5678");
         },
         "0x 56 78", 8},
        {"paste the shown form", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Paste(R{0, 8}, "0x 9A BC");
         },
         "0x 9A BC", 8},
        {"paste with blanks between bytes", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Paste(R{3, 3}, "AB CD");
         },
         "0x AB CD", 8},
        {"paste drops what does not fit", Short, "0x 12 34",
         [](CEditMask& m) {
             // Only slots 6 and 7 remain, so "AB" is taken and "CDEF" is dropped without refusing
             // the paste.
             return m.Paste(R{6, 6}, "ABCDEF");
         },
         "0x 12 AB", 8},
        {"paste over a selection", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Paste(R{3, 8}, "9");
         },
         "0x 9_ __", 4},
        {"paste with a bad character is refused whole", Short, "0x 12 34",
         [](CEditMask& m) {
             // The 5 would fit, but the bad character after it must undo everything, the cleared
             // selection included.
             return m.Paste(R{3, 8}, "5-78");
         },
         nullptr, 0},
        {"paste a blank into a position is refused", Short, "0x 12 34",
         [](CEditMask& m) {
             // The 5 takes slot 3, and the blank then meets slot 4. A blank passes in a paste only
             // where the mask has one, although SetShownText takes it as unfilled.
             return m.Paste(R{3, 3}, "5 6");
         },
         nullptr, 0},
        {"paste through a filter that upper-cases and refuses", Short, "0x 12 34",
         [](CEditMask& m) {
             // The filter may change a character in place. It would refuse the "x", but that one
             // matches a mask literal and does not stop the paste; in the next case the "x" meets
             // a slot and does.
             return m.Paste(R{0, 8}, "0x ab cd", [](char& c) {
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                 return c != 'X';
             });
         },
         "0x AB CD", 8},
        {"a filter refusing a pasted character refuses the paste", Short, "0x 12 34",
         [](CEditMask& m) {
             return m.Paste(R{3, 3}, "5x", [](char& c) { return c != 'x'; });
         },
         nullptr, 0},
        {"paste letters into digit positions is refused", Number, "12",
         [](CEditMask& m) {
             return m.Paste(R{0, 2}, "ab");
         },
         nullptr, 0},
        {"a range beyond the text is clamped", Short, "0x 12 34",
         [](CEditMask& m) {
             // The end 99 is cut to the text length, 8, so slots 6 and 7 are cleared.
             return m.Backspace(R{6, 99});
         },
         "0x 12 __", 6},
    };
    for (const auto& c : cases) {
        CEditMask mask = MaskShowing(c.Mask, c.Before);
        std::optional<std::size_t> caret = c.Edit(mask);
        if (!c.After) {
            EXPECT_FALSE(caret) << c.Name;
            EXPECT_EQ(mask.ShownText(), c.Before) << c.Name;
            continue;
        }
        // Stops the test here, because the next line reads the caret and must not do so on an
        // empty optional.
        ASSERT_TRUE(caret) << c.Name;
        EXPECT_EQ(*caret, c.Caret) << c.Name;
        EXPECT_EQ(mask.ShownText(), c.After) << c.Name;
    }
}
