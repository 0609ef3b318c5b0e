/*
 * Lets the user browse, filter and sort the hash database, add a string to it and merge a file
 * into it. Changes go to FHashList, and RefreshList then rebuilds the rows of FModel, which
 * ListBox displays and THashRowDelegate paints. The filter acts on the model directly, while the
 * sort buttons lead to a full refresh. Prepare must run before each showing, because hiding the
 * dialog releases the rows.
 */
#include "FUpdateForm.h"

#include "FileDialog.h"

#include "ComputeHash.h"
#include "Exception.h"
#include "QtText.h"
#include "THashList.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// "U+0141": the first character of text that has no Latin-1 byte.
std::string BeyondLatin1(const QString& text) {
    // The code is padded to at least four hex digits and put in upper case: 0x20ac gives "U+20AC",
    // and a character beyond U+FFFF gives five or six digits. Going through UCS-4 reports such a
    // character as one code instead of a surrogate.
    for (char32_t c : text.toUcs4())
        if (c > 0xFF)
            return QStringLiteral("U+%1")
                .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                .toUpper()
                .toStdString();
    // Empty when every character fits into one byte.
    return {};
}

// Each row's hash, greyed at the right of its string, as the database file
// writes it.
class THashRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class draws the background, selection and string first, so the hash lands on top of
    // them. Saving and restoring the painter keeps the changed pen from affecting the rows drawn
    // next.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        // The rectangle's right edge is moved in by 4 pixels, so the digits do not touch the
        // border.
        painter->drawText(option.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                          HashText(index.data(THashListModel::HashRole).toUInt()));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Reserves the width of a hash with a blank on either side, plus 8 pixels, so that a row
        // given its full hint has room for both texts.
        size.rwidth() += option.fontMetrics.horizontalAdvance(QStringLiteral(" 0x00000000 ")) + 8;
        return size;
    }
};

} // namespace

TUpdateForm::TUpdateForm(THashList& hashList, QWidget* parent)
    : QDialog(parent), FHashList(hashList) {
    setObjectName(QStringLiteral("UpdateForm"));
    setWindowTitle(QStringLiteral("Update Hash List Database"));
    SetHelpContext(this, 170);

    ListGroupBox = new QGroupBox(QStringLiteral(" Current Content "), this);
    ListGroupBox->setObjectName(QStringLiteral("ListGroupBox"));
    ListBox = new QListView(ListGroupBox);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // A million rows: one row's height for all, and no per-row layout pass.
    ListBox->setUniformItemSizes(true);
    ListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox->setModel(&FModel);
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    ListBox->setItemDelegate(new THashRowDelegate(ListBox));
    FilterEdit = new QLineEdit(ListGroupBox);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setPlaceholderText(QStringLiteral("Filter by string or hash"));
    FilterEdit->setClearButtonEnabled(true);
    auto* listLayout = new QVBoxLayout(ListGroupBox);
    listLayout->addWidget(FilterEdit);
    listLayout->addWidget(ListBox);

    SortGroupBox = new QGroupBox(QStringLiteral(" Sort by... "), this);
    SortGroupBox->setObjectName(QStringLiteral("SortGroupBox"));
    SortByHash = new QRadioButton(QStringLiteral("Hash"), SortGroupBox);
    SortByHash->setObjectName(QStringLiteral("SortByHash"));
    SortByString = new QRadioButton(QStringLiteral("String"), SortGroupBox);
    SortByString->setObjectName(QStringLiteral("SortByString"));
    // Checked before the toggle signal is connected below, so building the dialog triggers no
    // refresh; the first fill comes from Prepare.
    SortByHash->setChecked(true);
    FSortButtons = new QButtonGroup(this);
    FSortButtons->addButton(SortByHash);
    FSortButtons->addButton(SortByString);
    auto* sortLayout = new QHBoxLayout(SortGroupBox);
    sortLayout->addWidget(SortByHash);
    sortLayout->addWidget(SortByString);

    AddGroupBox = new QGroupBox(QStringLiteral(" Add new Entry "), this);
    AddGroupBox->setObjectName(QStringLiteral("AddGroupBox"));
    AddEntryEdit = new QLineEdit(AddGroupBox);
    AddEntryEdit->setObjectName(QStringLiteral("AddEntryEdit"));
    AddButton = new QPushButton(QStringLiteral("Add"), AddGroupBox);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    AddButton->setDefault(true);
    auto* addLayout = new QHBoxLayout(AddGroupBox);
    addLayout->addWidget(AddEntryEdit);
    addLayout->addWidget(AddButton);

    MergeGroupBox = new QGroupBox(QStringLiteral(" Update Database with file... "), this);
    MergeGroupBox->setObjectName(QStringLiteral("MergeGroupBox"));
    MergeEdit = new QLineEdit(MergeGroupBox);
    MergeEdit->setObjectName(QStringLiteral("MergeEdit"));
    FindButton = new QPushButton(QStringLiteral("Find..."), MergeGroupBox);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    MergeButton = new QPushButton(QStringLiteral("Merge !"), MergeGroupBox);
    MergeButton->setObjectName(QStringLiteral("MergeButton"));
    auto* mergeLayout = new QGridLayout(MergeGroupBox);
    mergeLayout->addWidget(MergeEdit, 0, 0, 1, 2);
    mergeLayout->addWidget(FindButton, 1, 0);
    mergeLayout->addWidget(MergeButton, 1, 1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Only "Add" answers Enter, wherever the focus is.
    for (QPushButton* button : {FindButton, MergeButton, OKButton})
        button->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(SortGroupBox);
    right->addWidget(AddGroupBox);
    right->addWidget(MergeGroupBox);
    right->addStretch();
    right->addWidget(OKButton, 0, Qt::AlignRight);
    auto* columns = new QHBoxLayout(this);
    columns->addWidget(ListGroupBox, 1);
    columns->addLayout(right);
    // Room for the hashes beside the strings.
    resize(560, 260);

    // Toggled rather than clicked: arrow keys move the choice too.
    connect(FSortButtons, &QButtonGroup::buttonToggled, this,
            [this](QAbstractButton* button, bool checked) {
                // Changing the order toggles two buttons, the old one off and the new one on.
                // Reacting only to the one switched on gives one refresh for each change.
                if (checked)
                    SortGroupBoxClick(button);
            });
    connect(FilterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // No string holds a character beyond Latin-1, nor a blank: such a
        // filter matches nothing.
        const std::string filter = ToBytes(text).value_or(std::string(" "));
        TLanternApplication::Guard([&] { FModel.SetFilter(filter); });
    });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(AddButton); });
    connect(FindButton, &QPushButton::clicked, this, [this] { FindButtonClick(FindButton); });
    connect(MergeButton, &QPushButton::clicked, this, [this] { MergeButtonClick(MergeButton); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TUpdateForm::Prepare() {
    {
        // Blocks the group and not the radio buttons themselves, so they still exclude each other
        // while SortGroupBoxClick stays silent.
        const QSignalBlocker quiet(FSortButtons); // one refresh, below
        SortByHash->setChecked(true);
        // Clearing the field would otherwise set the model's filter through textChanged. With that
        // signal blocked the model hears nothing, so its filter is emptied by hand two lines down.
        const QSignalBlocker still(FilterEdit);
        FilterEdit->clear();
        FModel.SetFilter({});
    }
    // Runs even if neither the order nor the filter changed, because the rows were released when
    // the dialog was last hidden.
    RefreshList();
}

void TUpdateForm::RefreshList() {
    const auto order =
        SortByString->isChecked() ? THashListModel::TOrder::String : THashListModel::TOrder::Hash;
    // The model's rows point into FHashList, so this has to follow every change to the database
    // before the list is used again.
    TLanternApplication::Guard([&] { FModel.Refresh(FHashList, order); });
}

// Empty text adds nothing and only puts the selection back on the field.
void TUpdateForm::AddButtonClick(QObject*) {
    const QString text = AddEntryEdit->text();
    if (!text.isEmpty()) {
        // The exception for unsuitable text is thrown inside the guarded call, so it ends in the
        // same false result as a failing AddString.
        bool added = TLanternApplication::Guard([&] {
            const std::optional<std::string> bytes = ToBytes(text);
            if (!bytes)
                throw Exception("Cannot add to the Hash List: the string contains " +
                                BeyondLatin1(text) + ", a character outside Latin-1");
            FHashList.AddString(*bytes);
        });
        // A failed save leaves the new entry in the database: show what it
        // holds either way.
        RefreshList();
        // After a failure the current row and the typed text are left as they are, so the user can
        // correct the text. After success the text is selected, and the next string typed replaces
        // it.
        if (!added)
            return;
        SelectEntry(text);
    }
    AddEntryEdit->selectAll();
}

void TUpdateForm::SelectEntry(const QString& text) {
    const std::optional<std::string> bytes = ToBytes(text);
    if (!bytes)
        return;
    // The lookup takes the string as well as the hash, since different strings can share one hash.
    // A negative row means that the entry is not among those listed.
    int row = FModel.RowOf(ComputeHash(*bytes), *bytes);
    if (row < 0 && !FilterEdit->text().isEmpty()) {
        // The filter hides the new entry: show everything rather than hide
        // what was just added.
        FilterEdit->clear();
        // Clearing the field emits textChanged, whose handler resets the model's filter before
        // clear returns, so this second lookup searches the unfiltered rows.
        row = FModel.RowOf(ComputeHash(*bytes), *bytes);
    }
    if (row < 0)
        return;
    const QModelIndex index = FModel.index(row, 0);
    ListBox->setCurrentIndex(index);
    ListBox->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TUpdateForm::FindButtonClick(QObject*) {
    // A path typed by hand replaces the remembered one as the proposal, and stays remembered even
    // if the user then cancels.
    if (!MergeEdit->text().isEmpty())
        UpdateFileName = PathFromQString(MergeEdit->text());
    const std::optional<std::string> path = FileDialogService().OpenUpdateFile(UpdateFileName);
    if (!path)
        return;
    UpdateFileName = *path;
    MergeEdit->setText(PathToQString(*path));
}

void TUpdateForm::MergeButtonClick(QObject*) {
    const QString path = MergeEdit->text();
    if (path.isEmpty())
        return;
    // The result is not tested: the refresh below follows a failed merge too, so the list shows
    // whatever the database holds by then.
    TLanternApplication::Guard([&] { FHashList.Merge(PathFromQString(path)); });
    RefreshList();
}

// The sender is not needed, as RefreshList reads the order from the radio buttons.
void TUpdateForm::SortGroupBoxClick(QObject*) {
    RefreshList();
}

// A spontaneous hide comes from the window system, as when the window is minimised. The dialog is
// still open then and Prepare will not run again, so the rows must stay.
void TUpdateForm::hideEvent(QHideEvent* event) {
    // The rows point into the database, which nothing keeps from being
    // reloaded while the dialog is closed; Prepare fills them again.
    if (!event->spontaneous())
        FModel.Release();
    QDialog::hideEvent(event);
}
