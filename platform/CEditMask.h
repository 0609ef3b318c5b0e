#pragma once

#include "Exception.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A hex edit's text does not hold a value of the width asked for, or holds a
// character that is not an upper-case hexadecimal digit.
LANTERN_DECLARE_EXCEPTION(EBadMaskType);

// The hexadecimal value text codec of the hex edits.

// Reads exactly `digits` characters "0"-"9", "A"-"F", most significant first.
// Raises EBadMaskType without a text when the length differs, and
// EBadMaskType("Not Hex Character.") for any other character (lower case and
// the blank of an unfilled position included).
std::uint32_t ReadHexDigits(std::string_view valueText, std::size_t digits);

// The low 4 * `digits` bits of value as upper-case digits, most significant
// first. digits is at most 8.
std::string HexDigits(std::uint32_t value, std::size_t digits);

// The state of a masked edit without any widget: the mask's layout, what is
// typed into its positions, and what each editing key does to them.
//
// Masks are read in the usual edit-mask syntax, limited to what the editor
// uses: a leading "!", then literal characters ("\c" for any c, or "x" and the
// blank) and positions ("A" a letter or a digit, "0" a digit), ended by ";0;_"
// (literals are not part of the value text, unfilled positions are shown as
// "_"). Only ASCII letters and digits fill positions. Any other mask raises
// Exception when the object is made, so a mistyped mask fails at once.
//
// Positions are counted in the shown text (literals included), 0-based.
class CEditMask {
  public:
    // Shown character of an unfilled position.
    static constexpr char BlankChar = '_';

    // A selection [Start, End), or the caret when Start == End.
    struct TRange {
        std::size_t Start = 0;
        std::size_t End = 0;
    };

    explicit CEditMask(std::string_view mask);

    const std::string& Mask() const { return FMask; }
    // Length of the shown text.
    std::size_t Length() const { return FLayout.size(); }
    std::size_t SlotCount() const;
    bool IsSlot(std::size_t position) const;
    // The first position at or after `position` that takes a character, or
    // Length() when there is none.
    std::size_t NextSlot(std::size_t position) const;

    // The literals and the typed characters, "_" for unfilled positions.
    std::string ShownText() const;
    // The typed characters without the literals. Unfilled positions before
    // the first filled one are dropped ("!"); later ones read as a blank.
    std::string ValueText() const;
    // Fills the positions from a value text, right-aligned, so that
    // SetValueText(ValueText()) changes nothing: a shorter text leaves the
    // leading positions unfilled, a longer one keeps its last characters. A
    // character a position does not take leaves it unfilled.
    void SetValueText(std::string_view text);
    // Reads a shown text back (literals at their places, "_" or a blank for
    // unfilled positions). False, and nothing changed, when it does not have
    // the mask's layout.
    bool SetShownText(std::string_view text);

    // Whether `c` may fill the position (false for literals).
    bool Accepts(std::size_t position, char c) const;

    // The editing keys. Each returns the caret after the edit, or nullopt
    // when the key is refused and nothing changed.
    //
    // Typing clears a selection and overwrites the first position at or after
    // the caret, then moves the caret past it and past any literals after it.
    std::optional<std::size_t> Type(TRange at, char c);
    // Clears a selection, else the last position before the caret.
    std::optional<std::size_t> Backspace(TRange at);
    // Clears a selection, else the first position at or after the caret.
    std::optional<std::size_t> Delete(TRange at);
    // Clears a selection, then fills positions from the caret on with the
    // text's characters; a character equal to the literal it meets is taken as
    // that literal. Every other character goes through the filter (which may
    // replace it or refuse it) and must fit its position. Characters beyond
    // the last position are dropped. Refused as a whole when any character is
    // refused.
    std::optional<std::size_t> Paste(TRange at, std::string_view text,
                                     const std::function<bool(char&)>& filter = {});

  private:
    enum class TKind : char { Literal, AlphaNumeric, Digit };
    struct TPosition {
        TKind Kind;
        char Literal;
    };
    static constexpr char Unfilled = '\0';

    void Clear(TRange range);
    TRange Clamp(TRange range) const;

    std::string FMask;
    std::vector<TPosition> FLayout;
    // One character per shown position: the literal, the typed character, or
    // Unfilled.
    std::string FText;
};
