#pragma once

#include <QStyledItemDelegate>

// The roles a record list's line carries beside its text, which stays the
// record's own list text (what tests, accessibility and copy read).
enum TLineRole {
    // What tells the record apart, drawn greyed after the text ("ring").
    LineNoteRole = Qt::UserRole + 1,
    // A problem lint found in the record; the line is marked and the text is
    // its tooltip.
    LineProblemRole,
};

// Draws a line as usual, then its LineNoteRole greyed after the text, cut
// at the line's end, and marks a line with a LineProblemRole.
class TLineNoteDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
