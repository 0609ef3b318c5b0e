/*
 * Sets up a bold, centred, raised label and shows its captions as plain text, so markup characters
 * in them appear as they are.
 */
#include "TTitlePanel.h"

#include "QtText.h"

TTitlePanel::TTitlePanel(const QString& designText, QWidget* parent) : QLabel(designText, parent) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setMinimumHeight(24);
}

void TTitlePanel::SetCaption(const std::string& caption) {
    setText(ToQString(caption));
}
