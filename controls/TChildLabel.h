#pragma once

#include <QLabel>

// A text label that composite controls place and size in one call.
class TChildLabel : public QLabel {
    Q_OBJECT

  public:
    // Plain text: a caption may come from a data file.
    explicit TChildLabel(QWidget* owner = nullptr) : QLabel(owner) { setTextFormat(Qt::PlainText); }
    // On parent at (left, top), 19 pixels high and 6 pixels wider than the
    // caption in the label's font. The size then stays: a later caption does
    // not resize the label.
    TChildLabel(QWidget* parent, int top, int left, const QString& caption);
};
