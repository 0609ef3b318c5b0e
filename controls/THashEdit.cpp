#include "THashEdit.h"

#include "QtText.h"
#include "THashList.h"

THashEdit::THashEdit(QWidget* owner)
    : QWidget(owner),
      HexHashEdit(new TLongHexEdit(this, 0, 0, LongHexMask, QStringLiteral("00000000"))),
      StringPanel(
          new TChildLabel(this, 2, HexHashEdit->width() + 5, QStringLiteral("Not Ready !"))) {
    HexHashEdit->setObjectName(QStringLiteral("HexHashEdit"));
    StringPanel->setObjectName(QStringLiteral("StringPanel"));
    resize(200, 25);
    setToolTip(StringPanel->text());
    connect(HexHashEdit, &TMaskEdit::OnChange, this, [this] { UpdateString(); });
}

void THashEdit::SetHashList(THashList* hashList) {
    FHashList = hashList;
    UpdateString();
}

void THashEdit::UpdateString() {
    if (FHashList) {
        std::uint32_t value;
        try {
            value = HexHashEdit->GetLongValue();
        } catch (const EBadMaskType&) {
            value = 0;
        }
        StringPanel->setText(ToQString(FHashList->Lookup(value)));
    } else {
        StringPanel->setText(QStringLiteral("Not Ready !"));
    }
    setToolTip(PlainToolTip(StringPanel->text()));
    if (HexHashEdit->Modified())
        emit OnModified(this);
    HexHashEdit->SetModified(false);
}

std::uint32_t THashEdit::GetHash() {
    return HexHashEdit->GetLongValue();
}

void THashEdit::SetHash(std::uint32_t value) {
    HexHashEdit->SetLongValue(value);
}

void THashEdit::resizeEvent(QResizeEvent* event) {
    // The string takes the rest of the control's width, however wide a page
    // makes it; a string longer than that is read in the tooltip.
    StringPanel->resize(std::max(0, width() - StringPanel->x()), StringPanel->height());
    QWidget::resizeEvent(event);
}
