#pragma once

#include "QuestForm.h"

#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class TChildLabel;
class TLongHexEdit;

// One sub-record row of the Codes page: the NOT flag, a label naming what the
// sub-record refers to, and the record index or constant value as four bytes.
//
// The section-number word is 0x12345678 for a constant; otherwise bits 8-15
// hold the referenced section's code (its number minus one) and bits 0-7 the
// low byte of the index. The row keeps the code in SectType (1 for a
// constant) and rebuilds the word from it and the index on every read.
class TMsgSubRecord : public QGroupBox, public ISubRecordEditor {
    Q_OBJECT

  public:
    explicit TMsgSubRecord(QWidget* parent = nullptr);

    // 1 when the NOT box is ticked, else 0.
    std::uint8_t GetByte0Value() override;
    // 0 clears the box, 1 ticks it; any other value warns "Bad value for NOT
    // byte in sub-record." and clears it. A change of the box raises
    // OnModified, also when the program makes it.
    void SetByte0Value(std::uint8_t value) override;
    // Raises EBadMaskType while the index is incomplete.
    std::uint32_t GetSectNumber() override;
    // Takes the section code (or the constant marker) and shows its label.
    // A code the row does not know raises "TMsgSubRecord::SetSectNumberUnknown
    // Sub record Type." and leaves SectType and the label as they were.
    void SetSectNumber(std::uint32_t value) override;
    std::uint32_t GetSectIndex() override;
    // Never raises OnModified.
    void SetSectIndex(std::uint32_t value) override;

    // The label of a section code, or none for a code the row refuses.
    static std::optional<QString> SectionLabel(std::uint32_t code);

    QCheckBox* const NotCheckBox;
    TChildLabel* const TypeLabel;
    TLongHexEdit* const IndexEdit;
    // The section code shown; 1 stands for a constant.
    std::uint32_t SectType = 0;

  signals:
    // The NOT box changed state, or the user changed the index. The sender is
    // the check box or the hex edit.
    void OnModified(QObject* sender);

  private:
    void FieldChange(QObject* sender);
};
