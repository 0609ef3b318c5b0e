#include "TReferenceLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

TReferenceLabel::TReferenceLabel(QWidget* parent) : QWidget(parent) {
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("ReferenceText"));
    FText->setTextFormat(Qt::PlainText);
    FText->setWordWrap(true);
    FText->setMinimumWidth(130);
    FText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FGoTo = new QPushButton(QStringLiteral("Go to"), this);
    FGoTo->setObjectName(QStringLiteral("ReferenceGoTo"));
    FGoTo->setAutoDefault(false);
    FGoTo->setEnabled(false);
    // As narrow as its caption: the rows, their targets and the description
    // share the page's width.
    FGoTo->setFixedWidth(FGoTo->fontMetrics().horizontalAdvance(FGoTo->text()) + 20);
    FGoTo->setToolTip(QStringLiteral("Show the record this sub-record refers to (Ctrl+G)"));
    connect(FGoTo, &QPushButton::clicked, this, &TReferenceLabel::GoTo);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FText, 1);
    layout->addWidget(FGoTo);
    Show(QString(), TLook::Note, false);
}

void TReferenceLabel::Show(const QString& text, TLook look, bool canGoTo) {
    FLook = look;
    FText->setText(text);
    FText->setToolTip(text);
    // The looks differ by colour and slant, so a fault stands out among the
    // rows and a note reads as a remark rather than a record.
    QPalette palette = this->palette();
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
}

QString TReferenceLabel::Text() const {
    return FText->text();
}
