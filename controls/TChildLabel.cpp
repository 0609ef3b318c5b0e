#include "TChildLabel.h"

TChildLabel::TChildLabel(QWidget* parent, int top, int left, const QString& caption)
    : QLabel(caption, parent) {
    move(left, top);
    resize(fontMetrics().horizontalAdvance(caption) + 6, 19);
}
