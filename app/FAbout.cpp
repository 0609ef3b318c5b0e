/*
 * Builds a fixed-size dialog of centred text lines above a Close button. The constructor does all
 * the work: it creates the labels through CentredLabel, stacks them in a vertical layout and fixes
 * the size last. Each widget has the dialog as parent and is deleted with it.
 */
#include "FAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAbout* About = nullptr;

namespace {

// A pixelSize of 0 keeps the label's own font size; with bold false as well, the font is left
// untouched.
QLabel* CentredLabel(QWidget* parent, const QString& text, int pixelSize = 0, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    if (pixelSize || bold) {
        QFont font = label->font();
        if (pixelSize)
            font.setPixelSize(pixelSize);
        font.setBold(bold);
        label->setFont(font);
    }
    return label;
}

} // namespace

TAbout::TAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Lantern..."));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = CentredLabel(this, QStringLiteral("Lantern 95"), 22);
    Label2 = CentredLabel(this, QStringLiteral("Version 1.4, released 04/13/98"));
    Label6 = CentredLabel(this, QStringLiteral("First non-beta Release"), 13, true);
    Label3 = CentredLabel(this, QStringLiteral("Written by the Lantern developers, 1998"));
    Label4 = CentredLabel(this, QStringLiteral("Send Questions, Comments and bugs to:"));
    Label5 = CentredLabel(this, QStringLiteral("the project's issue tracker"));
    Label7 = CentredLabel(this, QStringLiteral("Thanks to the quest modders who charted the"));
    Label8 = CentredLabel(this, QStringLiteral("file format and named the variables"));
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    // Enter presses the default button, so it closes the box too.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label6);
    layout->addSpacing(12);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(Label5);
    layout->addSpacing(12);
    layout->addWidget(Label7);
    layout->addWidget(Label8);
    layout->addSpacing(8);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // The design size at least, more where fonts need it.
    setFixedSize(sizeHint().expandedTo(QSize(313, 221)));
}
