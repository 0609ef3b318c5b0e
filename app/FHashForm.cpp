#include "FHashForm.h"

#include "ComputeHash.h"
#include "QtText.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TLongHexEdit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>

#include <optional>
#include <string>

THashForm::THashForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("HashForm"));
    setWindowTitle(QStringLiteral("Compute Hash Value"));
    SetHelpContext(this, 160);

    ValueLabel = new QLabel(QStringLiteral("Enter your string here :"), this);
    ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
    ValueEdit = new QLineEdit(this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueLabel->setBuddy(ValueEdit);
    HashLabel = new QLabel(QStringLiteral("Variable hash:"), this);
    HashLabel->setObjectName(QStringLiteral("HashLabel"));
    HashEdit = new TLongHexEdit(this);
    HashEdit->setObjectName(QStringLiteral("HashEdit"));
    HashEdit->setReadOnly(true);
    HashLabel->setBuddy(HashEdit);
    SetHelpContext(HashEdit, 180);
    RefusalLabel = new QLabel(this);
    RefusalLabel->setObjectName(QStringLiteral("RefusalLabel"));
    // It quotes what was typed.
    RefusalLabel->setTextFormat(Qt::PlainText);
    RefusalLabel->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(ValueLabel, 0, 0);
    grid->addWidget(HashLabel, 0, 1);
    grid->addWidget(ValueEdit, 1, 0);
    grid->addWidget(HashEdit, 1, 1);
    grid->addWidget(RefusalLabel, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    resize(328, 66);

    connect(ValueEdit, &QLineEdit::textChanged, this, [this] { ValueEditChange(ValueEdit); });
}

void THashForm::ShowTool() {
    show();
    raise();
    activateWindow();
}

void THashForm::ValueEditChange(QObject*) {
    const std::optional<std::string> bytes = ToBytes(ValueEdit->text());
    if (!bytes) {
        for (char32_t c : ValueEdit->text().toUcs4())
            if (c > 0xFF) {
                RefusalLabel->setText(QStringLiteral("No hash: \u201C%1\u201D is not a Latin-1 "
                                                     "character.")
                                          .arg(QString::fromUcs4(&c, 1)));
                break;
            }
    }
    RefusalLabel->setVisible(!bytes);
    TLanternApplication::Guard([&] {
        if (!bytes) {
            HashEdit->SetText(QString()); // no digits: "0x __ __ __ __"
            return;
        }
        if (HashEdit->Text().size() != 8)
            HashEdit->SetText(QStringLiteral("00000000"));
        HashEdit->SetLongValue(ComputeUnsignedHash(*bytes));
    });
}

void THashForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FPlaced || event->spontaneous())
        return;
    FPlaced = true;
    if (const QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

void THashForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
