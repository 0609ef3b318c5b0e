/*
 * Supplies TDropDownBox with entries and a placeholder stored at construction, so derived lists
 * need only pass their data.
 */
#include "TFixedList.h"

TFixedList::TFixedList(QWidget* owner, QStringList entries, const QString& initialText, int width)
    : TDropDownBox(owner), FEntries(std::move(entries)), FInitialText(initialText) {
    TFixedList::SetInitialText();
    SetDesignWidth(width);
}

void TFixedList::FillEntries() {
    SetEntries(FEntries);
}

void TFixedList::SetInitialText() {
    setPlaceholderText(FInitialText);
}

void TFixedList::PlaceAsPart(int width, QWidget* parent, int top, int left, TNotifyEvent onChange) {
    SetDesignWidth(width);
    setParent(parent);
    // Must follow setParent, which moves the widget to (0, 0) in its new parent.
    move(left, top);
    if (onChange)
        connect(this, &TComboBox::OnChange, this, std::move(onChange));
}
