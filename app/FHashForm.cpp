/*
 * Computes a hash from the typed text at every change and, while FTarget is set, also checks
 * whether that text is a string for the target hash. ValueEditChange drives both: it fills the
 * calculator's digits from ComputeUnsignedHash, then calls ShowMatch, which compares ComputeHash
 * of the same bytes with the target. NameHash and ClearTarget switch the matching part on and off,
 * and AddToList tests the text again before handing it to the hash list.
 */
#include "FHashForm.h"

#include "ComputeHash.h"
#include "QtText.h"
#include "THashEdit.h"
#include "THashList.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TLongHexEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    TargetLabel = new QLabel(this);
    TargetLabel->setObjectName(QStringLiteral("TargetLabel"));
    MatchLabel = new QLabel(this);
    MatchLabel->setObjectName(QStringLiteral("MatchLabel"));
    MatchLabel->setTextFormat(Qt::PlainText);
    AddToListButton = new QPushButton(QStringLiteral("Add to Hash &List"), this);
    AddToListButton->setObjectName(QStringLiteral("AddToListButton"));
    for (QWidget* naming : {static_cast<QWidget*>(TargetLabel), static_cast<QWidget*>(MatchLabel),
                            static_cast<QWidget*>(AddToListButton)})
        naming->hide();
    connect(AddToListButton, &QPushButton::clicked, this, [this] { AddToList(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(ValueLabel, 0, 0);
    grid->addWidget(HashLabel, 0, 1);
    grid->addWidget(ValueEdit, 1, 0);
    grid->addWidget(HashEdit, 1, 1);
    // Hidden labels take no room in the grid, so the plain calculator keeps its small height until
    // these rows are needed.
    grid->addWidget(RefusalLabel, 2, 0, 1, 2);
    grid->addWidget(TargetLabel, 3, 0, 1, 2);
    grid->addWidget(MatchLabel, 4, 0);
    grid->addWidget(AddToListButton, 4, 1);
    grid->setColumnStretch(0, 1);
    resize(328, 66);

    connect(ValueEdit, &QLineEdit::textChanged, this, [this] { ValueEditChange(ValueEdit); });
}

void THashForm::ShowTool() {
    show();
    raise();
    activateWindow();
}

// Text that does not fit Latin-1 gives no bytes, so the refusal quotes the first offending
// character and the digits are emptied. In "a" followed by U+0141 the loop stops at the second
// character, as 0x141 is above 0xFF; U+00FF would still pass.
void THashForm::ValueEditChange(QObject*) {
    const std::optional<std::string> bytes = ToBytes(ValueEdit->text());
    if (!bytes) {
        // UCS-4 joins surrogate pairs, so a character above U+FFFF is quoted whole instead of as
        // half a pair.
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
        // A refusal leaves the field without digits; eight zeros are put back before the value is
        // set.
        if (HashEdit->Text().size() != 8)
            HashEdit->SetText(QStringLiteral("00000000"));
        HashEdit->SetLongValue(ComputeUnsignedHash(*bytes));
    });
    // Also runs for refused text, so that the button is disabled and the label stops reporting an
    // earlier match.
    ShowMatch();
}

void THashForm::NameHash(std::uint32_t target) {
    // The target must be set before ShowMatch, which returns at once without one. Text left from
    // earlier use is then tested against it right away.
    FTarget = target;
    TargetLabel->setText(QStringLiteral("Looking for a name of hash %1.").arg(HashText(target)));
    for (QWidget* naming : {static_cast<QWidget*>(TargetLabel), static_cast<QWidget*>(MatchLabel),
                            static_cast<QWidget*>(AddToListButton)})
        naming->show();
    ShowMatch();
    ShowTool();
    ValueEdit->setFocus(Qt::OtherFocusReason);
    ValueEdit->selectAll();
}

void THashForm::ClearTarget() {
    FTarget.reset();
    for (QWidget* naming : {static_cast<QWidget*>(TargetLabel), static_cast<QWidget*>(MatchLabel),
                            static_cast<QWidget*>(AddToListButton)})
        naming->hide();
}

void THashForm::ShowMatch() {
    if (!FTarget)
        return;
    // The database files a string under ComputeHash, which is what a hash
    // field shows; the calculator's own digits above may differ for bytes
    // beyond ASCII.
    const std::optional<std::string> bytes = ToBytes(ValueEdit->text());
    // The tests run left to right, so bytes is read only when present. Empty text never counts as
    // a match, even if its hash equals the target.
    const bool matches = bytes && !bytes->empty() && ComputeHash(*bytes) == *FTarget;
    if (!bytes || bytes->empty())
        MatchLabel->setText(QStringLiteral("Type a name to try."));
    else if (matches)
        MatchLabel->setText(QStringLiteral("\u201C%1\u201D has hash %2.")
                                .arg(ValueEdit->text(), HashText(*FTarget)));
    else
        MatchLabel->setText(
            QStringLiteral("Not this hash: %1.").arg(HashText(ComputeHash(*bytes))));
    // matches comes first because it is true only when bytes holds a value, which the dereference
    // in the last test relies on.
    AddToListButton->setEnabled(matches && FHashList &&
                                THashList::StringProblem(*bytes) == nullptr);
}

void THashForm::AddToList() {
    // The bytes are read from the field again and retested, so only a string of exactly the target
    // hash reaches AddString.
    const std::optional<std::string> bytes = ToBytes(ValueEdit->text());
    if (!FHashList || !FTarget || !bytes || ComputeHash(*bytes) != *FTarget)
        return;
    TLanternApplication::Guard([&] { FHashList->AddString(*bytes); });
    // Every hash field shows the new name at once, also after a failed save,
    // which keeps the entry in the database.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* field = qobject_cast<THashEdit*>(widget))
            field->UpdateString();
    MatchLabel->setText(MatchLabel->text() + QStringLiteral(" Added to the Hash List."));
}

void THashForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. FPlaced limits the centring to the first other show, so a position the user chose
    // later is kept.
    if (FPlaced || event->spontaneous())
        return;
    FPlaced = true;
    if (const QScreen* shown = screen()) {
        // frameGeometry includes the title bar and borders, and move places the frame's corner, so
        // the window is centred as a whole.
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
