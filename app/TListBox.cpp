/*
 * Holds text lines, shows all of them or a filtered part, and tells the user's moves of the
 * current line from the program's. Clear and Append gather lines in FPending; Flush, called before
 * lines are read or selected, hands them to the model in one step. Callers speak of line numbers
 * and the view of rows, so LineOf and RowOf translate between them through FShown, which must stay
 * ascending. While FProgram is true, CurrentChanged raises no signal.
 */
#include "TListBox.h"

#include "QtText.h"
#include "TLineNoteDelegate.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <utility>

int TLineModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(FShown ? FShown->size() : FLines.size());
}

int TLineModel::LineOf(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return FShown ? (*FShown)[static_cast<std::size_t>(row)] : row;
}

int TLineModel::RowOf(int line) const {
    if (line < 0 || line >= static_cast<int>(FLines.size()))
        return -1;
    if (!FShown)
        return line;
    const auto at = std::lower_bound(FShown->begin(), FShown->end(), line);
    return at != FShown->end() && *at == line ? static_cast<int>(at - FShown->begin()) : -1;
}

QVariant TLineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int line = LineOf(index.row());
    if (line < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(FLines[static_cast<std::size_t>(line)]);
    case LineNoteRole:
        // "<new>" is no record.
        if (Note && line + 1 < static_cast<int>(FLines.size()))
            return ToQString(Note(line));
        return {};
    case LineProblemRole: {
        const auto found = Problems.find(line);
        return found == Problems.end() ? QVariant() : QVariant(found->second);
    }
    case Qt::ToolTipRole: {
        // The problem, else the whole line, which a narrow list cuts.
        const auto found = Problems.find(line);
        if (found != Problems.end())
            return found->second;
        // The note is asked through data() itself, so the last line, which has none, gets no
        // tooltip from here either.
        const QString note = data(index, LineNoteRole).toString();
        if (note.isEmpty())
            return {};
        return PlainToolTip(ToQString(FLines[static_cast<std::size_t>(line)]) +
                            QStringLiteral("  ") + note);
    }
    default:
        return {};
    }
}

void TLineModel::KeepLastShown() {
    if (!FShown)
        return;
    const int count = static_cast<int>(FLines.size());
    // Lines past the new end go, then the last line is put back if it is not there. With {1, 4, 9}
    // and 6 lines, the 9 is cut and 5 added, giving {1, 4, 5}.
    FShown->erase(std::lower_bound(FShown->begin(), FShown->end(), count), FShown->end());
    if (count > 0 && (FShown->empty() || FShown->back() != count - 1))
        FShown->push_back(count - 1);
}

void TLineModel::SetLines(std::vector<std::string>&& lines) {
    if (lines == FLines)
        return;
    // Under a filter rows are not line numbers, and with another count or no lines there is no
    // span to compare, so these cases reset.
    if (FShown || lines.size() != FLines.size() || FLines.empty()) {
        beginResetModel();
        FLines = std::move(lines);
        KeepLastShown();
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

void TLineModel::SetShown(std::optional<std::vector<int>>&& lines) {
    beginResetModel();
    FShown = std::move(lines);
    KeepLastShown();
    endResetModel();
}

void TLineModel::Reveal(int line) {
    if (!FShown || line < 0 || line >= static_cast<int>(FLines.size()) || RowOf(line) >= 0)
        return;
    const auto at = std::lower_bound(FShown->begin(), FShown->end(), line);
    const int row = static_cast<int>(at - FShown->begin());
    beginInsertRows(QModelIndex(), row, row);
    FShown->insert(at, line);
    endInsertRows();
}

TListBox::TListBox(QWidget* parent) : QListView(parent), FModel(new TLineModel(this)) {
    // setModel creates the selection model connected to below, so it comes first.
    setModel(FModel);
    setItemDelegate(new TLineNoteDelegate(this));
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
    // Set even when no Append follows, so that Clear alone empties the list at the next Flush.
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
    // Cleared first, so that a question asked while the model changes returns at once instead of
    // flushing again.
    FFilling = false;
    auto* self = const_cast<TListBox*>(this);
    const bool program = self->FProgram;
    self->FProgram = true;
    FModel->SetLines(std::move(FPending));
    // SetLines returns early on equal lines without taking them, so they are dropped here.
    FPending.clear();
    self->FProgram = program;
}

int TListBox::LineCount() const {
    Flush();
    return static_cast<int>(FModel->Lines().size());
}

void TListBox::SelectLine(int index) {
    Flush();
    // The old value is put back at the end, so a call made within another program change leaves
    // that one quiet.
    const bool program = FProgram;
    FProgram = true;
    FModel->Reveal(index);
    const int row = FModel->RowOf(index);
    if (row >= 0) {
        const QModelIndex line = FModel->index(row);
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
    return current.isValid() ? FModel->LineOf(current.row()) : -1;
}

std::vector<int> TListBox::SelectedLines() const {
    Flush();
    std::vector<int> lines;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        lines.push_back(FModel->LineOf(row.row()));
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString TListBox::LineText(int index) const {
    Flush();
    if (index < 0 || index >= LineCount())
        return {};
    return ToQString(FModel->Lines()[static_cast<std::size_t>(index)]);
}

QString TListBox::LineNote(int index) const {
    Flush();
    if (!FModel->Note || index < 0 || index + 1 >= LineCount())
        return {};
    return ToQString(FModel->Note(index));
}

QString TListBox::LineProblem(int index) const {
    const auto found = FModel->Problems.find(index);
    return found == FModel->Problems.end() ? QString() : found->second;
}

void TListBox::KeepingSelection(const std::function<void()>& change) {
    const int selected = SelectedLine();
    const bool program = FProgram;
    FProgram = true;
    change();
    FProgram = program;
    if (selected >= 0)
        SelectLine(selected);
}

void TListBox::SetShownLines(std::optional<std::vector<int>>&& lines) {
    Flush();
    KeepingSelection([&] { FModel->SetShown(std::move(lines)); });
}

bool TListBox::Filtered() const {
    return FModel->Filtered();
}

int TListBox::ShownCount() const {
    Flush();
    return FModel->rowCount();
}

int TListBox::ShownLine(int row) const {
    Flush();
    return FModel->LineOf(row);
}

void TListBox::SetNotes(std::function<std::string(int line)> note) {
    FModel->Note = std::move(note);
    RefreshNotes();
}

void TListBox::SetProblems(std::unordered_map<int, QString>&& problems) {
    if (problems.empty() && FModel->Problems.empty())
        return;
    FModel->Problems = std::move(problems);
    RefreshNotes();
}

void TListBox::RefreshNotes() {
    // A repaint is enough, because notes and problems are asked from the model again as the rows
    // are drawn.
    viewport()->update();
}

void TListBox::CurrentChanged() {
    if (FProgram || SelectedLine() == -1)
        return;
    emit LineSelected();
}
