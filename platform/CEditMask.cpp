/*
 * Turns a mask string into a list of positions and edits the text held over them, next to a small
 * codec for hexadecimal value texts. The constructor parses the mask once into FLayout and sizes
 * FText to match; from then on the two stay the same length and are indexed together. Editing keys
 * clamp the given range, find a slot through NextSlot, test the character with Accepts and only
 * then change FText. ShownText and ValueText derive their results from FText on each call.
 */
#include "CEditMask.h"

#include "HexDigits.h"

#include <algorithm>

namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::uint32_t ReadHexDigits(std::string_view valueText, std::size_t digits) {
    if (valueText.size() != digits)
        throw EBadMaskType();
    std::uint32_t value = 0;
    for (char c : valueText) {
        // The edits show upper case only; a lower-case digit is refused.
        const int digit = c >= 'a' && c <= 'f' ? -1 : HexDigitValue(c);
        if (digit < 0)
            throw EBadMaskType("Not Hex Character.");
        // Each digit moves the earlier ones up four bits: "1F" goes from 0 to 1 to 0x1F, which is
        // 31.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string HexDigits(std::uint32_t value, std::size_t digits) {
    std::string text(digits, '0');
    // Fills from the right, k counting digits from the least significant. The limit of 8 digits
    // keeps the shift at 28 or less; shifting a 32-bit value by 32 is undefined.
    for (std::size_t k = 0; k < digits; ++k)
        text[digits - 1 - k] = HexDigit(value >> (4 * k));
    return text;
}

CEditMask::CEditMask(std::string_view mask) : FMask(mask) {
    auto refuse = [&] { throw Exception("Unsupported edit mask \"" + FMask + "\""); };
    constexpr std::string_view Suffix = ";0;_";
    // The size test comes first because front() needs a non-empty mask and the substr offset would
    // wrap below zero. It also keeps the "!" and the suffix from overlapping.
    if (mask.size() < 1 + Suffix.size() || mask.front() != '!' ||
        mask.substr(mask.size() - Suffix.size()) != Suffix)
        refuse();
    std::string_view body = mask.substr(1, mask.size() - 1 - Suffix.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\\') {
            // The backslash takes the next character with it, so an escaped A or 0 becomes a
            // literal instead of a slot. A backslash ending the body has nothing to escape.
            if (++i == body.size())
                refuse();
            FLayout.push_back({TKind::Literal, body[i]});
        } else if (c == 'A') {
            FLayout.push_back({TKind::AlphaNumeric, 0});
        } else if (c == '0') {
            FLayout.push_back({TKind::Digit, 0});
        } else if (c == 'x' || c == ' ') {
            FLayout.push_back({TKind::Literal, c});
        } else {
            refuse();
        }
    }
    if (SlotCount() == 0)
        refuse();
    for (const TPosition& p : FLayout)
        FText.push_back(p.Kind == TKind::Literal ? p.Literal : Unfilled);
}

std::size_t CEditMask::SlotCount() const {
    return static_cast<std::size_t>(
        std::count_if(FLayout.begin(), FLayout.end(),
                      [](const TPosition& p) { return p.Kind != TKind::Literal; }));
}

bool CEditMask::IsSlot(std::size_t position) const {
    return position < FLayout.size() && FLayout[position].Kind != TKind::Literal;
}

std::size_t CEditMask::NextSlot(std::size_t position) const {
    while (position < FLayout.size() && !IsSlot(position))
        ++position;
    // A start already past the end is brought back to Length(), so callers may pass slot + 1
    // freely.
    return std::min(position, FLayout.size());
}

bool CEditMask::Accepts(std::size_t position, char c) const {
    if (position >= FLayout.size())
        return false;
    switch (FLayout[position].Kind) {
    case TKind::AlphaNumeric:
        return IsAsciiDigit(c) || IsAsciiLetter(c);
    case TKind::Digit:
        return IsAsciiDigit(c);
    case TKind::Literal:
        break;
    }
    return false;
}

std::string CEditMask::ShownText() const {
    std::string shown = FText;
    std::replace(shown.begin(), shown.end(), Unfilled, BlankChar);
    return shown;
}

std::string CEditMask::ValueText() const {
    std::string value;
    for (std::size_t i = 0; i < FLayout.size(); ++i) {
        if (!IsSlot(i))
            continue;
        // With four slots holding unfilled, 1, unfilled, F the result is "1 F": the first gap is
        // dropped because value is still empty, the second keeps its place as a blank.
        if (FText[i] != Unfilled)
            value.push_back(FText[i]);
        else if (!value.empty())
            value.push_back(' ');
    }
    return value;
}

void CEditMask::SetValueText(std::string_view text) {
    std::size_t slots = SlotCount();
    if (text.size() > slots)
        text = text.substr(text.size() - slots);
    // Number of leading slots left unfilled. Four slots and "1F" give 2, so the third slot gets 1
    // and the fourth F; "12345" was already cut to "2345", giving 0.
    std::size_t skip = slots - text.size();
    std::size_t k = 0;
    for (std::size_t i = 0; i < FLayout.size(); ++i) {
        if (!IsSlot(i))
            continue;
        if (k < skip) {
            FText[i] = Unfilled;
        } else {
            char c = text[k - skip];
            // The blank that ValueText writes for a gap fits no slot, so it turns back into
            // Unfilled here.
            FText[i] = Accepts(i, c) ? c : Unfilled;
        }
        ++k;
    }
}

bool CEditMask::SetShownText(std::string_view text) {
    if (text.size() != FLayout.size())
        return false;
    // Works on a copy, so a mismatch found halfway leaves FText as it was.
    std::string next = FText;
    for (std::size_t i = 0; i < FLayout.size(); ++i) {
        char c = text[i];
        if (!IsSlot(i)) {
            if (c != FLayout[i].Literal)
                return false;
        } else if (c == BlankChar || c == ' ') {
            next[i] = Unfilled;
        } else if (Accepts(i, c)) {
            next[i] = c;
        } else {
            return false;
        }
    }
    FText = std::move(next);
    return true;
}

CEditMask::TRange CEditMask::Clamp(TRange range) const {
    range.Start = std::min(range.Start, FLayout.size());
    // Uses the Start already limited above. A reversed range collapses to a caret at its Start:
    // {5, 2} becomes {5, 5} when the text is long enough.
    range.End = std::min(std::max(range.End, range.Start), FLayout.size());
    return range;
}

void CEditMask::Clear(TRange range) {
    for (std::size_t i = range.Start; i < range.End; ++i)
        if (IsSlot(i))
            FText[i] = Unfilled;
}

std::optional<std::size_t> CEditMask::Type(TRange at, char c) {
    at = Clamp(at);
    std::size_t slot = NextSlot(at.Start);
    // Tested before the selection is cleared, so a refused key keeps the selected text. When no
    // slot is left, slot equals Length() and Accepts refuses that too.
    if (!Accepts(slot, c))
        return std::nullopt;
    Clear(at);
    FText[slot] = c;
    return NextSlot(slot + 1);
}

std::optional<std::size_t> CEditMask::Backspace(TRange at) {
    at = Clamp(at);
    if (at.Start != at.End) {
        Clear(at);
        return at.Start;
    }
    // The test reads i before lowering it, so the unsigned index stops at 0 and a caret at the
    // start finds nothing. Later characters are not shifted left; the slot just becomes unfilled.
    for (std::size_t i = at.Start; i-- > 0;) {
        if (IsSlot(i)) {
            FText[i] = Unfilled;
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CEditMask::Delete(TRange at) {
    at = Clamp(at);
    if (at.Start != at.End) {
        Clear(at);
        return at.Start;
    }
    std::size_t slot = NextSlot(at.Start);
    if (slot == FLayout.size())
        return std::nullopt;
    FText[slot] = Unfilled;
    // The caret lands on the cleared slot, not after it, so pressing the key again clears the same
    // slot.
    return slot;
}

std::optional<std::size_t> CEditMask::Paste(TRange at, std::string_view text,
                                            const std::function<bool(char&)>& filter) {
    at = Clamp(at);
    std::string next = FText;
    for (std::size_t i = at.Start; i < at.End; ++i)
        if (IsSlot(i))
            next[i] = Unfilled;
    std::size_t position = at.Start;
    for (char c : text) {
        // Literals are matched before the filter sees the character. With two letter slots, a
        // literal "-" and two digit slots, "AB-12" and "AB12" fill the same slots: the dash is
        // consumed here, or skipped by NextSlot when it is absent.
        if (position < FLayout.size() && !IsSlot(position) && FLayout[position].Literal == c) {
            ++position;
            continue;
        }
        position = NextSlot(position);
        if (position == FLayout.size())
            break;
        // The filter runs first because it may replace c, and Accepts must judge the replacement.
        if ((filter && !filter(c)) || !Accepts(position, c))
            return std::nullopt;
        next[position++] = c;
    }
    FText = std::move(next);
    return NextSlot(position);
}
