#include "TListBox.h"

#include "QtText.h"

#include <QItemSelectionModel>

#include <algorithm>

#include <utility>

int TLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FLines.size());
}

QVariant TLineModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return ToQString(FLines[static_cast<std::size_t>(index.row())]);
}

void TLineModel::SetLines(std::vector<std::string>&& lines) {
    if (lines == FLines)
        return;
    if (lines.size() != FLines.size() || FLines.empty()) {
        beginResetModel();
        FLines = std::move(lines);
        endResetModel();
        return;
    }
    // A commit changes one line: tell the view the span that differs.
    std::size_t first = 0;
    while (lines[first] == FLines[first])
        ++first;
    std::size_t last = lines.size() - 1;
    while (lines[last] == FLines[last])
        --last;
    FLines = std::move(lines);
    emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)),
                     {Qt::DisplayRole});
}

TListBox::TListBox(QWidget* parent) : QListView(parent), FModel(new TLineModel(this)) {
    setModel(FModel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current line, not the selection: Shift and Ctrl change the
    // selection without moving it, and a click moves it before selecting.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { CurrentChanged(); });
}

void TListBox::Clear() {
    FPending.clear();
    FFilling = true;
}

void TListBox::Append(const std::string& line) {
    if (!FFilling) {
        FPending = FModel->Lines();
        FFilling = true;
    }
    FPending.push_back(line);
}

void TListBox::Flush() const {
    if (!FFilling)
        return;
    FFilling = false;
    auto* self = const_cast<TListBox*>(this);
    const bool program = self->FProgram;
    self->FProgram = true;
    FModel->SetLines(std::move(FPending));
    FPending.clear();
    self->FProgram = program;
}

int TListBox::LineCount() const {
    Flush();
    return FModel->rowCount();
}

void TListBox::SelectLine(int index) {
    Flush();
    const bool program = FProgram;
    FProgram = true;
    if (index >= 0 && index < FModel->rowCount()) {
        const QModelIndex line = FModel->index(index);
        // The section selects its current line again after every event: the
        // lines the user selected beside it stay.
        if (selectionModel()->currentIndex() != line)
            selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
        scrollTo(line);
    } else {
        selectionModel()->clear();
    }
    FProgram = program;
}

int TListBox::SelectedLine() const {
    Flush();
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> TListBox::SelectedLines() const {
    Flush();
    std::vector<int> lines;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        lines.push_back(row.row());
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString TListBox::LineText(int index) const {
    Flush();
    return FModel->data(FModel->index(index)).toString();
}

void TListBox::CurrentChanged() {
    if (FProgram || SelectedLine() == -1)
        return;
    emit LineSelected();
}
