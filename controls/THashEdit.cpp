/*
 * Joins a hex edit to a label showing the text a THashList finds for its value. A change of the
 * edit or of the list leads to UpdateString, which refreshes label and tooltip and reports user
 * edits. The event filter replaces the edit's context menu with one that can hand the hash to a
 * handler shared by all instances.
 */
#include "THashEdit.h"

#include "QtText.h"
#include "THashList.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>
#include <utility>

namespace {

// A function-local static is built on first use, so the handler may be set from any initialization
// order.
THashEdit::TNameHash& NameHash() {
    static THashEdit::TNameHash handler;
    return handler;
}

} // namespace

void THashEdit::SetNameHashHandler(TNameHash handler) {
    NameHash() = std::move(handler);
}

// HexHashEdit must stay declared before StringPanel: members are initialized in declaration order,
// and the label's position uses the edit's width.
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
    HexHashEdit->installEventFilter(this);
}

bool THashEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != HexHashEdit || event->type() != QEvent::ContextMenu || !NameHash())
        return QWidget::eventFilter(watched, event);
    // The edit's own menu (Cut and Paste through the mask), with the hash's
    // naming after it.
    const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    std::unique_ptr<QMenu> menu = HexHashEdit->CreateContextMenu();
    menu->setObjectName(QStringLiteral("HashEditMenu"));
    menu->addSeparator();
    QAction* name = menu->addAction(QStringLiteral("Name this hash..."));
    name->setObjectName(QStringLiteral("NameThisHash"));
    std::uint32_t hash = 0;
    try {
        hash = HexHashEdit->GetLongValue();
    } catch (const EBadMaskType&) {
        name->setEnabled(false); // no complete hash to name
    }
    // exec returns null when the menu is dismissed. The handler is tested again because events run
    // while the menu is open and could have unset it.
    if (menu->exec(menuEvent->globalPos()) == name && NameHash())
        NameHash()(hash);
    // Stops the event here, so the edit does not open a second menu.
    return true;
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
    // Cleared after the emission, so a later UpdateString, say from SetHashList, does not report
    // the same edit again.
    HexHashEdit->SetModified(false);
}

std::uint32_t THashEdit::GetHash() {
    return HexHashEdit->GetLongValue();
}

void THashEdit::SetHash(std::uint32_t value) {
    HexHashEdit->SetLongValue(value);
}

// A control narrower than the label's x gives the label width 0, not a negative one.
void THashEdit::resizeEvent(QResizeEvent* event) {
    // The string takes the rest of the control's width, however wide a page
    // makes it; a string longer than that is read in the tooltip.
    StringPanel->resize(std::max(0, width() - StringPanel->x()), StringPanel->height());
    QWidget::resizeEvent(event);
}
