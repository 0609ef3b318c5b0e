#include "TRecordPage.h"

#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TTitlePanel.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(const QString& caption, const QString& name, QSize size, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(size);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TLongHexEdit* MakeHexEdit(QWidget* parent, const char* name, int bytes) {
    auto* edit = new TLongHexEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    const QString mask = bytes == 1 ? CharHexMask : bytes == 2 ? ShortHexMask : LongHexMask;
    edit->SetEditMask(mask);
    edit->SetText(QString(2 * bytes, QLatin1Char('0')));
    edit->setFixedWidth(bytes == 1 ? 45 : bytes == 2 ? 70 : 115);
    return edit;
}

TRecordPage::TRecordPage(const QString& prefix, const QString& titleText, QWidget* parent)
    : QWidget(parent), FPrefix(prefix) {
    setObjectName(prefix + QStringLiteral("Sheet"));

    auto* left = new QFrame(this);
    left->setFrameShape(QFrame::Panel);
    left->setFrameShadow(QFrame::Sunken);
    // Never narrower than the page's list has always been; wider as the window
    // grows or the splitter is dragged, for the names after the list's lines.
    left->setMinimumWidth(127);
    FTitle = new TTitlePanel(titleText, left);
    FTitle->setObjectName(prefix + QStringLiteral("TitlePanel"));
    FInsert = MakeButton(QStringLiteral("Insert"), prefix + QStringLiteral("Add"), {50, 25}, left);
    FDelete = MakeButton(QStringLiteral("Delete"), prefix + QStringLiteral("Del"), {50, 25}, left);
    FList = new TListBox(left);
    FList->setObjectName(prefix + QStringLiteral("List"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(FInsert);
    buttonRow->addWidget(FDelete);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    leftLayout->addWidget(FTitle);
    leftLayout->addLayout(buttonRow);
    leftLayout->addWidget(FList, 1);

    FFieldArea = new QWidget(this);
    FRows = new QFormLayout;
    FRows->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FRows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    FRows->setHorizontalSpacing(10);
    auto* fieldLayout = new QVBoxLayout(FFieldArea);
    fieldLayout->addLayout(FRows);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(prefix + QStringLiteral("Splitter"));
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(FFieldArea);
    // A wider window widens the list too, for the names after its lines.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({210, 433});
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(split);
}

QLabel* TRecordPage::AddRow(const QString& label, QWidget* field, QWidget* beside, QWidget* buddy) {
    auto* caption = new QLabel(label, FFieldArea);
    caption->setMinimumWidth(125);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(buddy ? buddy : field);
    // The label's own shortcut would share its letter with the menu bar's
    // (Alt+T, Alt+H), and Qt gives a shared key to each in turn. A disabled
    // label has no live shortcut: TPageKeys moves the focus instead while it
    // is inside this page. It keeps the look of an enabled one.
    QPalette look = caption->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::Light})
        look.setColor(QPalette::Disabled, role, look.color(QPalette::Active, role));
    caption->setPalette(look);
    caption->setEnabled(false);
    if (!beside) {
        FRows->addRow(caption, field);
        return caption;
    }
    auto* pair = new QHBoxLayout;
    pair->addWidget(field);
    pair->addWidget(beside);
    pair->addStretch(1);
    FRows->addRow(caption, pair);
    return caption;
}

void TRecordPage::AddSpanningRow(QWidget* row) {
    FRows->addRow(row);
}

void TRecordPage::FinishRows() {
    // Made after the fields, so the Tab key reaches them before the buttons.
    FOK = MakeButton(QStringLiteral("OK"), FPrefix + QStringLiteral("OK"), {75, 25}, FFieldArea);
    FCancel = MakeButton(QStringLiteral("Cancel"), FPrefix + QStringLiteral("Cancel"), {75, 25},
                         FFieldArea);
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(135);
    buttons->addWidget(FOK);
    buttons->addWidget(FCancel);
    buttons->addStretch(1);
    auto* fieldLayout = static_cast<QVBoxLayout*>(FFieldArea->layout());
    fieldLayout->addSpacing(8);
    fieldLayout->addLayout(buttons);
    fieldLayout->addStretch(1);
}

void TRecordPage::AddBelowFields(QWidget* widget) {
    auto* fieldLayout = static_cast<QVBoxLayout*>(FFieldArea->layout());
    widget->setParent(FFieldArea);
    fieldLayout->insertWidget(fieldLayout->count() - 1, widget, 1);
}

void TRecordPage::AddAboveList(QWidget* widget) {
    auto* leftLayout = static_cast<QVBoxLayout*>(FList->parentWidget()->layout());
    widget->setParent(FList->parentWidget());
    leftLayout->insertWidget(leftLayout->indexOf(FList), widget);
}

void TRecordPage::NoteFieldChange() {
    Changed = true;
    emit FieldChanged();
}

void TRecordPage::PutPageButtonsLast() {
    // Qt leaves an order alone that only a wrap round the chain makes, so
    // this waits until the page stands among the window's other widgets.
    QWidget* last = FList;
    for (QWidget* next = FList->nextInFocusChain(); next != FList && isAncestorOf(next);
         next = next->nextInFocusChain())
        if (next != FInsert && next != FDelete)
            last = next;
    setTabOrder(last, FInsert);
    setTabOrder(FInsert, FDelete);
}
