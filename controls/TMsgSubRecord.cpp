#include "TMsgSubRecord.h"

#include "QuestSections.h"

#include "CQBNSubRecord.h"
#include "ControlEvents.h"
#include "Exception.h"
#include "MessageBox.h"
#include "TChildLabel.h"
#include "TLongHexEdit.h"

#include <QCheckBox>

namespace {

// SectType of a constant; no section has code 1, which the row refuses.
constexpr std::uint32_t ConstantSectType = 1;

} // namespace

TMsgSubRecord::TMsgSubRecord(QWidget* parent)
    : QGroupBox(parent), NotCheckBox(new QCheckBox(this)),
      TypeLabel(new TChildLabel(this, 16, 40, QStringLiteral("Unspecified"))),
      IndexEdit(new TLongHexEdit(this, 12, 160, LongHexMask, QStringLiteral("00000000"))) {
    resize(280, 42);
    NotCheckBox->setGeometry(12, 16, 20, NotCheckBox->sizeHint().height());
    // A layout around the row keeps the design size.
    setMinimumSize(childrenRect().united(rect()).size());
    // toggled reports every change of state, the program's included, and
    // nothing when the state stays: the sections rely on both. A click reaches
    // it from Qt's event dispatch, which no exception may cross.
    connect(NotCheckBox, &QCheckBox::toggled, this,
            [this] { RunUserAction([this] { FieldChange(NotCheckBox); }); });
    connect(IndexEdit, &TLongHexEdit::OnModified, this, [this] { FieldChange(IndexEdit); });
}

std::uint8_t TMsgSubRecord::GetByte0Value() {
    return NotCheckBox->isChecked() ? 1 : 0;
}

void TMsgSubRecord::SetByte0Value(std::uint8_t value) {
    if (value > 1)
        ShowMessageBox("Bad value for NOT byte in sub-record.", "Bad Value", TMsgIcon::Warning);
    NotCheckBox->setChecked(value == 1);
}

std::optional<QString> TMsgSubRecord::SectionLabel(std::uint32_t code) {
    if (const TSectionKind* kind = SectionOfSubRecordCode(code))
        return QString::fromLatin1(kind->LintWord);
    return std::nullopt;
}

void TMsgSubRecord::SetSectNumber(std::uint32_t value) {
    if (value == ConstantSectNumber) {
        SectType = ConstantSectType;
        TypeLabel->setText(QStringLiteral("Constant"));
        return;
    }
    const std::uint32_t code = (value >> 8) & 0xFF;
    const std::optional<QString> label = SectionLabel(code);
    // A refused code changes nothing, so the label and the word read back
    // always agree.
    if (!label)
        throw Exception("TMsgSubRecord::SetSectNumberUnknown Sub record Type.");
    SectType = code;
    TypeLabel->setText(*label);
}

std::uint32_t TMsgSubRecord::GetSectNumber() {
    if (SectType == ConstantSectType)
        return ConstantSectNumber;
    return (IndexEdit->GetLongValue() & 0xFF) | (SectType << 8);
}

std::uint32_t TMsgSubRecord::GetSectIndex() {
    return IndexEdit->GetLongValue();
}

void TMsgSubRecord::SetSectIndex(std::uint32_t value) {
    IndexEdit->SetLongValue(value);
}

void TMsgSubRecord::FieldChange(QObject* sender) {
    emit OnModified(sender);
}
