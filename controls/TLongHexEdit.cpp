/*
 * Reads and writes hex text of two, four or eight digits and tells user edits from program writes.
 * The typed getters and setters share GetValue and SetValue, and Change turns the Modified flag
 * into OnModified.
 */
#include "TLongHexEdit.h"

#include "QtText.h"

TLongHexEdit::TLongHexEdit(QWidget* owner) : TMaskEdit(LongHexMask, owner) {
    SetText(QStringLiteral("00000000"));
}

TLongHexEdit::TLongHexEdit(QWidget* parent, int top, int left, const QString& editMask,
                           const QString& text)
    : TMaskEdit(editMask, parent) {
    move(left, top);
    SetText(text);
    // The width follows the mask; with any other mask the size is left as it was.
    int width = editMask == LongHexMask    ? 115
                : editMask == ShortHexMask ? 70
                : editMask == CharHexMask  ? 45
                                           : 0;
    if (width > 0) {
        setMinimumWidth(width);
        resize(width, sizeHint().height());
    }
}

std::uint32_t TLongHexEdit::GetValue(std::size_t digits) const {
    // Text that cannot be converted is read as an empty string.
    std::optional<std::string> text = ToBytes(Text());
    return ReadHexDigits(text ? *text : std::string(), digits);
}

// The text must already have the length being written: SetCharValue on an eight-digit edit throws
// EBadMaskType.
void TLongHexEdit::SetValue(std::uint32_t value, std::size_t digits) {
    if (static_cast<std::size_t>(Text().size()) != digits)
        throw EBadMaskType();
    QString next = ToQString(HexDigits(value, digits));
    if (next == Text()) {
        // Change is called by hand so that writing an equal value still notifies; clearing the
        // flag first keeps it from counting as a user edit.
        SetModified(false);
        Change();
    } else {
        SetText(next);
    }
}

std::uint8_t TLongHexEdit::GetCharValue() {
    return static_cast<std::uint8_t>(GetValue(2));
}
void TLongHexEdit::SetCharValue(std::uint8_t value) {
    SetValue(value, 2);
}
std::uint16_t TLongHexEdit::GetShortValue() {
    return static_cast<std::uint16_t>(GetValue(4));
}
void TLongHexEdit::SetShortValue(std::uint16_t value) {
    SetValue(value, 4);
}
std::uint32_t TLongHexEdit::GetLongValue() {
    return GetValue(8);
}
void TLongHexEdit::SetLongValue(std::uint32_t value) {
    SetValue(value, 8);
}

void TLongHexEdit::Change() {
    TMaskEdit::Change();
    if (Modified())
        emit OnModified(this);
    SetModified(false);
}

bool TLongHexEdit::FilterKey(char& c) {
    QChar ch = QChar::fromLatin1(c);
    // Characters that are neither letters nor digits pass unchanged; 'a' becomes 'A', and 'g' is
    // refused.
    if (!ch.isLetterOrNumber())
        return true;
    ch = ch.toUpper();
    if (!((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
          (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'))))
        return false;
    c = static_cast<char>(ch.unicode());
    return true;
}
