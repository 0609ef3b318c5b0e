/*
 * Draws list rows with an optional paler note behind the text, and sets rows that have a problem
 * in bold dark red. Both come from the model through item roles. The base class paints the row
 * first, and the note then goes into the room left over.
 */
#include "TLineNoteDelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

// The mark of a line with a problem: a dark red that reads on white and on
// the selection.
const QColor ProblemColour(0xB0, 0x10, 0x10);

} // namespace

void TLineNoteDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(LineProblemRole).toString().isEmpty()) {
        option->palette.setColor(QPalette::Text, ProblemColour);
        option->font.setBold(true);
    }
}

void TLineNoteDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString note = index.data(LineNoteRole).toString();
    if (note.isEmpty())
        return;
    QStyleOptionViewItem item = option;
    // Fills in the row's text and font, bold included, so the widths measured below match what was
    // painted.
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QFontMetrics metrics(item.font);
    const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
    // With text 100 pixels wide and a gap of 8, the note starts 111 pixels into the text area. No
    // room left means no note; too little shortens it with an ellipsis.
    QRect noteRect = textRect.adjusted(metrics.horizontalAdvance(item.text) + gap + 3, 0, 0, 0);
    if (noteRect.width() <= 0)
        return;
    const bool selected = item.state & QStyle::State_Selected;
    QColor colour = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    colour.setAlphaF(selected ? 0.75f : 0.5f);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(colour);
    painter->drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(note, Qt::ElideRight, noteRect.width()));
    painter->restore();
}
