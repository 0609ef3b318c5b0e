#pragma once

#include "QuestForm.h"

#include <QAbstractListModel>
#include <QListView>

#include <string>
#include <vector>

// The lines of a record list, kept as the section wrote them and turned into
// text only when the view asks for a visible row.
class TLineModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces the lines. The same lines again change nothing; lines of the
    // same count update only the rows that differ; otherwise the model resets.
    void SetLines(std::vector<std::string>&& lines);
    const std::vector<std::string>& Lines() const { return FLines; }

  private:
    std::vector<std::string> FLines;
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

  signals:
    void LineSelected();

  private:
    void Flush() const;
    void CurrentChanged();

    TLineModel* FModel;
    mutable std::vector<std::string> FPending;
    mutable bool FFilling = false;
    bool FProgram = false;
};
