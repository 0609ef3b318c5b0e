/*
 * Builds a small fixed-size dialog with one message and an OK button that closes it through
 * accept. The constructor does all the work but does not set the global pointer NotImplemented,
 * which stays null until it is assigned elsewhere.
 */
#include "FNotImplemented.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TNotImplemented* NotImplemented = nullptr;

TNotImplemented::TNotImplemented(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NotImplemented"));
    setWindowTitle(QStringLiteral("Not Implemented"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Sorry, not implemented !"), this);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    // A pixel size keeps the message at this height whatever the default font's size is.
    font.setPixelSize(22);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(palette);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // The design size at least, more where fonts need it.
    setFixedSize(sizeHint().expandedTo(QSize(273, 62)));
}
