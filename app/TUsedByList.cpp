#include "TUsedByList.h"

#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

TUsedByList::TUsedByList(QWidget* parent) : QGroupBox(QStringLiteral("Used by"), parent) {
    FModel = new QStringListModel(this);
    FView = new QListView(this);
    FView->setObjectName(QStringLiteral("UsedByList"));
    FView->setModel(FModel);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line has the same height: the view then lays out thousands of
    // referrers without measuring each.
    FView->setUniformItemSizes(true);
    FView->setMinimumHeight(60);
    connect(FView, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && static_cast<std::size_t>(index.row()) < FRanks.size())
            emit GoToCode(FRanks[static_cast<std::size_t>(index.row())]);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(FView);
}

void TUsedByList::SetLines(std::vector<TLine>&& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    FRanks.clear();
    FRanks.reserve(lines.size());
    for (TLine& line : lines) {
        texts.append(std::move(line.Text));
        FRanks.push_back(line.CodeRank);
    }
    FModel->setStringList(texts);
}

int TUsedByList::LineCount() const {
    return FModel->rowCount();
}

QString TUsedByList::LineText(int row) const {
    return FModel->data(FModel->index(row, 0)).toString();
}

std::uint32_t TUsedByList::CodeRank(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < FRanks.size()
               ? FRanks[static_cast<std::size_t>(row)]
               : 0;
}
