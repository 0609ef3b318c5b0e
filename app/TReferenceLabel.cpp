/*
 * Shows one line of text beside a "Go to" button and keeps the line fitted to the row. Show stores
 * the whole text in FFull and sets the look; Elide then derives the visible text from FFull, again
 * at each resize, so a row that grows wider regains what was cut.
 */
#include "TReferenceLabel.h"

#include "QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

TReferenceLabel::TReferenceLabel(QWidget* parent) : QWidget(parent) {
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("ReferenceText"));
    FText->setTextFormat(Qt::PlainText);
    // The row decides the width; the text is shortened to fit it.
    FText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ReferenceGoTo"));
    button->setText(QStringLiteral("Go to"));
    button->setEnabled(false);
    button->setToolTip(QStringLiteral("Show the record this sub-record refers to (Ctrl+G)"));
    connect(button, &QToolButton::clicked, this, &TReferenceLabel::GoTo);
    FGoTo = button;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FText, 1);
    layout->addWidget(FGoTo);
    // Starts as an empty note with the button off; it comes last because Show uses both FText and
    // FGoTo.
    Show(QString(), TLook::Note, false);
}

void TReferenceLabel::SetIndent(int pixels) {
    layout()->setContentsMargins(pixels, 0, 0, 0);
}

void TReferenceLabel::Show(const QString& text, TLook look, bool canGoTo) {
    FLook = look;
    FFull = text;
    FText->setToolTip(PlainToolTip(text));
    // The looks differ by colour and slant, so a fault stands out among the
    // rows and a note reads as a remark rather than a record.
    QPalette palette = this->palette();
    // Palette and font start afresh from the widget's own, so nothing of the previous look, such
    // as a fault's bold, carries over.
    QFont font = this->font();
    switch (look) {
    case TLook::Target:
        break;
    case TLook::Note:
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        font.setItalic(true);
        break;
    case TLook::Problem:
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
        font.setBold(true);
        break;
    }
    FText->setPalette(palette);
    FText->setFont(font);
    FGoTo->setEnabled(canGoTo);
    // Last, because the cut is measured in the font just set: bold text may need cutting where
    // regular text would fit.
    Elide();
}

void TReferenceLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Elide();
}

void TReferenceLabel::Elide() {
    FText->setText(FText->fontMetrics().elidedText(FFull, Qt::ElideRight, FText->width()));
}
