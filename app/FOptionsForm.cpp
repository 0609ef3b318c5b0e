/*
 * Shows the automatic saving option as a check box and carries its value between the box and
 * AppOptions. The buttons only close the dialog with a result and never touch the option, so a
 * caller has to run ReadOptions before showing it and WriteOptions once it is accepted.
 */
#include "FOptionsForm.h"

#include "COptions.h"
#include "THelpViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TOptionsForm* OptionsForm = nullptr;

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpContext(this, 190);

    AutoSaveCheckBox = new QCheckBox(QStringLiteral("Auto Save Changes in Edit Fields"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AutoSaveCheckBox);
    layout->addLayout(buttons);
    // The design size at least, more where fonts need it.
    setFixedSize(sizeHint().expandedTo(QSize(355, 64)));
}

void TOptionsForm::ReadOptions() {
    // Without AppOptions the box is cleared, as the test stops before the pointer is followed.
    AutoSaveCheckBox->setChecked(AppOptions && AppOptions->AutoSaveChanges);
}

void TOptionsForm::WriteOptions() {
    if (!AppOptions)
        return;
    // Save takes no argument, so the object must hold the new value before the call.
    AppOptions->AutoSaveChanges = AutoSaveCheckBox->isChecked();
    AppOptions->Save();
}
