#include "TChildLabel.h"

TChildLabel::TChildLabel(QWidget* parent, int top, int left, const QString& caption)
    : QLabel(parent) {
    // Captions can come from the data files: never read as HTML.
    setTextFormat(Qt::PlainText);
    setText(caption);
    move(left, top);
    resize(fontMetrics().horizontalAdvance(caption) + 6, 19);
}
