#pragma once

#include "QuestForm.h"
#include "TMaskEdit.h"

#include <cstdint>

// The edit masks of the hex edits: "0x" and one, two or four bytes as pairs of
// digits.
inline const QString CharHexMask = QStringLiteral("!\\0x AA;0;_");
inline const QString ShortHexMask = QStringLiteral("!\\0x AA AA;0;_");
inline const QString LongHexMask = QStringLiteral("!\\0x AA AA AA AA;0;_");

// The edit of one numeric field: an unsigned value of one, two or four bytes
// shown as upper-case hexadecimal digits, "0x 12 34".
//
// Each value operation has its width and raises EBadMaskType when the value
// text is not exactly that many digits (a mask of another width, or a first
// position the user left empty), and EBadMaskType("Not Hex Character.") when
// a later position is empty. A failed write changes nothing.
//
// Events: OnChange (from TMaskEdit) after every change of the text and after
// every value write, also one that leaves the digits as they were; then
// OnModified (Sender: the edit) when the change was the user's. So a record
// setting a field raises OnChange only.
//
// Keys: letters are upper-cased, and a letter or digit that is not a hex
// digit is dropped without any event.
class TLongHexEdit : public TMaskEdit, public IHexEdit {
    Q_OBJECT

  public:
    // LongHexMask, value text "00000000", the line edit's own width.
    explicit TLongHexEdit(QWidget* owner = nullptr);
    // On parent at (left, top), with a mask and value text; 115, 70 or 45
    // pixels wide for LongHexMask, ShortHexMask, CharHexMask.
    TLongHexEdit(QWidget* parent, int top, int left, const QString& editMask, const QString& text);

    std::uint8_t GetCharValue() override;
    void SetCharValue(std::uint8_t value) override;
    std::uint16_t GetShortValue() override;
    void SetShortValue(std::uint16_t value) override;
    std::uint32_t GetLongValue() override;
    void SetLongValue(std::uint32_t value) override;

  signals:
    void OnModified(QObject* Sender);

  protected:
    void Change() override;
    bool FilterKey(char& c) override;

  private:
    std::uint32_t GetValue(std::size_t digits) const;
    void SetValue(std::uint32_t value, std::size_t digits);
};
