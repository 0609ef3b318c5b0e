/*
 * A small form around one hex edit, whose width decides both how the present Index is loaded and
 * how the typed one is read back. OK accepts without looking at the text, so an incomplete value
 * comes to light in Index(), which raises instead of returning.
 */
#include "TChangeIndexDialog.h"

#include "TLongHexEdit.h"
#include "TRecordPage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TChangeIndexDialog::TChangeIndexDialog(const QString& what, int width, std::uint32_t index,
                                       QWidget* parent)
    : QDialog(parent), FWidth(width) {
    setObjectName(QStringLiteral("ChangeIndexDialog"));
    setWindowTitle(QStringLiteral("Change Index"));
    FEdit = MakeHexEdit(this, "NewIndexEdit", width);
    // The edit takes just the low byte or the low word: with width 1, an index of 0x105 would be
    // shown as 05.
    if (width == 1)
        FEdit->SetCharValue(static_cast<std::uint8_t>(index));
    else
        FEdit->SetShortValue(static_cast<std::uint16_t>(index));

    auto* rows = new QFormLayout;
    rows->addRow(
        new QLabel(what + QStringLiteral(" and every reference to it get the new Index.")));
    auto* label = new QLabel(QStringLiteral("New &Index"));
    label->setBuddy(FEdit);
    rows->addRow(label, FEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(buttons);
    FEdit->setFocus();
    FEdit->selectAll();
}

std::uint32_t TChangeIndexDialog::Index() const {
    return FWidth == 1 ? FEdit->GetCharValue() : FEdit->GetShortValue();
}
