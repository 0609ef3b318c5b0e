/*
 * Lists code records in a view over a small model and emits GoToCode when a line is activated.
 * SetLines moves a whole new list into the model, which makes each line's text, note and tooltip
 * on request. The text getters read through the same data method as the view.
 */
#include "TUsedByList.h"

#include "TLineNoteDelegate.h"

#include <QAbstractListModel>
#include <QListView>
#include <QVBoxLayout>

// The lines as given, with their tooltips.
class TUsedByModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A flat list: only the invalid root index has rows, a line has none below it.
        return parent.isValid() ? 0 : static_cast<int>(Lines.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const TUsedByList::TLine& line = Lines[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole)
            return line.Text;
        if (role == LineNoteRole)
            return line.Note;
        if (role == Qt::ToolTipRole) {
            // Made when asked: a list of thousands is filled without them.
            QString tip = QStringLiteral("Code record %1, sub-record").arg(line.CodeRank);
            const char* separator = " ";
            // Bit k - 1 of Subs stands for sub-record k. With CodeRank 12 and Subs 5 (binary 101)
            // the tip reads "Code record 12, sub-record 1, 3".
            for (int k = 1; k <= 5; ++k)
                if (line.Subs & (1u << (k - 1))) {
                    tip += QLatin1String(separator) + QString::number(k);
                    separator = ", ";
                }
            return tip;
        }
        return {};
    }
    void Set(std::vector<TUsedByList::TLine>&& lines) {
        // The reset pair must enclose the swap: it tells the view to drop its old indexes and read
        // the rows anew.
        beginResetModel();
        Lines = std::move(lines);
        endResetModel();
    }

    std::vector<TUsedByList::TLine> Lines;
};

TUsedByList::TUsedByList(QWidget* parent) : QGroupBox(QStringLiteral("Used by"), parent) {
    FModel = new TUsedByModel(this);
    FView = new QListView(this);
    FView->setObjectName(QStringLiteral("UsedByList"));
    FView->setModel(FModel);
    FView->setItemDelegate(new TLineNoteDelegate(FView));
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line has the same height: the view then lays out thousands of
    // referrers without measuring each.
    FView->setUniformItemSizes(true);
    FView->setMinimumHeight(60);
    connect(FView, &QListView::activated, this, [this](const QModelIndex& index) {
        // A rank of 0 means there is no line to go to, so no signal is sent.
        if (const std::uint32_t rank = CodeRank(index.row()))
            emit GoToCode(rank);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(FView);
}

void TUsedByList::SetLines(std::vector<TLine>&& lines) {
    FModel->Set(std::move(lines));
}

int TUsedByList::LineCount() const {
    return FModel->rowCount();
}

// A row out of range gives an invalid index, for which data returns an empty value and so an empty
// string; the next two getters work the same way.
QString TUsedByList::LineText(int row) const {
    return FModel->data(FModel->index(row, 0), Qt::DisplayRole).toString();
}

QString TUsedByList::LineNote(int row) const {
    return FModel->data(FModel->index(row, 0), LineNoteRole).toString();
}

QString TUsedByList::LineTip(int row) const {
    return FModel->data(FModel->index(row, 0), Qt::ToolTipRole).toString();
}

// Reads Lines directly, so the row is checked first; outside the list the answer is 0.
std::uint32_t TUsedByList::CodeRank(int row) const {
    return row >= 0 && row < LineCount() ? FModel->Lines[static_cast<std::size_t>(row)].CodeRank
                                         : 0;
}
