/*
 * Routes the user's picks through the virtual Change and keeps selections made by the program
 * silent.
 */
#include "TComboBox.h"

#include <QSignalBlocker>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Qt emits activated only on user interaction, even when the same entry is picked again.
    connect(this, &QComboBox::activated, this, [this] { RunUserAction([this] { Change(); }); });
}

void TComboBox::SetItemIndex(int index) {
    QSignalBlocker block(this);
    setCurrentIndex(index);
}

QString TComboBox::Text() const {
    return currentIndex() >= 0 ? currentText() : placeholderText();
}

void TComboBox::Change() {
    emit OnChange(this);
}

void TComboBox::SetDesignWidth(int width) {
    setMinimumWidth(width);
    resize(width, sizeHint().height());
}
