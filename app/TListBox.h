#pragma once

#include "QuestForm.h"

#include <QAbstractListModel>
#include <QListView>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The lines of a record list, kept as the section wrote them and turned into
// text only when the view asks for a visible row. A filter shows some of the
// lines only: rows are then the shown lines in order, and lines keep their
// numbers (the section's, a record's rank - 1).
class TLineModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces the lines. The same lines again change nothing; lines of the
    // same count update only the rows that differ; otherwise the model resets.
    // A filter keeps the lines it shows that are still there, and the last.
    void SetLines(std::vector<std::string>&& lines);
    const std::vector<std::string>& Lines() const { return FLines; }

    // Shows only these lines (ascending) and always the last one; none shows
    // every line.
    void SetShown(std::optional<std::vector<int>>&& lines);
    bool Filtered() const { return FShown.has_value(); }
    // Shows line too, when the filter hides it.
    void Reveal(int line);
    int LineOf(int row) const;
    // -1 for a line the filter hides or one that is not there.
    int RowOf(int line) const;

    // What the view shows after a line's text (LineNoteRole), asked for the
    // rows drawn only.
    std::function<std::string(int line)> Note;
    // Lines with a problem, by line, and what it is.
    std::unordered_map<int, QString> Problems;

  private:
    void KeepLastShown();

    std::vector<std::string> FLines;
    std::optional<std::vector<int>> FShown;
};

// The record list of a page. The section refills it after every event (Clear,
// then Append per line): the appended lines are gathered and reach the view in
// one step at the next question or selection, so a page of 65,535 records
// fills at once and a refill with the same lines costs no reset. Program
// operations raise nothing; LineSelected is raised only when the user moves
// the current line, by mouse or keyboard.
//
// The user may select more lines with Shift and Ctrl, for the commands that
// take several records (Copy); the section's selected line is the current
// one alone, the line whose record the fields show.
//
// Lines are the section's whatever a filter hides: SelectLine, SelectedLine
// and SelectedLines speak of lines, and the line the section selects is
// shown, so the filter never hides the record the page shows.
class TListBox : public QListView, public IListBox {
    Q_OBJECT
  public:
    explicit TListBox(QWidget* parent = nullptr);

    void Clear() override;
    void Append(const std::string& line) override;
    int LineCount() const override;
    void SelectLine(int index) override;
    // The current line, -1 when there is none.
    int SelectedLine() const override;
    // Every selected line, ascending.
    std::vector<int> SelectedLines() const;

    // The text of line index as shown, for tests and screenshots.
    QString LineText(int index) const;
    // What the line shows greyed after its text; its problem.
    QString LineNote(int index) const;
    QString LineProblem(int index) const;

    // Shows only these lines (ascending), the last and the current one
    // besides; none shows them all. The current line stays.
    void SetShownLines(std::optional<std::vector<int>>&& lines);
    bool Filtered() const;
    // The lines shown, in order.
    int ShownCount() const;
    int ShownLine(int row) const;

    // Where the lines' notes come from (none: no notes).
    void SetNotes(std::function<std::string(int line)> note);
    // The lines with a problem: line, what it is. Replaces the last ones.
    void SetProblems(std::unordered_map<int, QString>&& problems);
    // The notes and problems may have changed: redraw.
    void RefreshNotes();

  signals:
    void LineSelected();

  private:
    void Flush() const;
    void CurrentChanged();
    // Runs change of the model keeping the current line current.
    void KeepingSelection(const std::function<void()>& change);

    TLineModel* FModel;
    mutable std::vector<std::string> FPending;
    mutable bool FFilling = false;
    bool FProgram = false;
};
