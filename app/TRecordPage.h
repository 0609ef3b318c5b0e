#pragma once

#include <QWidget>

#include <cstddef>

class IFieldEdit;
class QFormLayout;
class QLabel;
class QPushButton;
class TListBox;
class TLongHexEdit;
class TTitlePanel;

// A hex edit of 1, 2 or 4 bytes ("0x 00", "0x 00 00", "0x 00 00 00 00") named
// name, at its width.
TLongHexEdit* MakeHexEdit(QWidget* parent, const char* name, int bytes);

// The shape every record page shares: on the left the title panel, the
// "Insert" and "Delete" buttons and the record list; on the right one row per
// field (a right-aligned label whose "&" letter focuses its field) and the
// "OK" and "Cancel" buttons. The page knows nothing of the quest file: the
// quest window wires its list and buttons to the section's events, and the
// kind of page adds its field rows and keeps its change flag.
class TRecordPage : public QWidget {
    Q_OBJECT
  public:
    // prefix names the controls ("Item" gives ItemSheet, ItemList, ItemAdd...);
    // titleText is the title panel's text until the page is first shown.
    TRecordPage(const QString& prefix, const QString& titleText, QWidget* parent = nullptr);

    TTitlePanel* Title() const { return FTitle; }
    TListBox* List() const { return FList; }
    QPushButton* InsertButton() const { return FInsert; }
    QPushButton* DeleteButton() const { return FDelete; }
    // Made by FinishRows.
    QPushButton* OKButton() const { return FOK; }
    QPushButton* CancelButton() const { return FCancel; }
    // Under the OK and Cancel buttons, sharing the room left below them (the
    // references' "Used by" list).
    void AddBelowFields(QWidget* widget);
    // Between the Insert and Delete buttons and the list (the list's filter).
    void AddAboveList(QWidget* widget);
    // Tab into the page lands in the list and goes on through the fields;
    // "Insert" and "Delete" come last, so that entering the page puts the
    // arrow keys in the list. Called once the page is in its window, with
    // every widget it will have.
    void PutPageButtonsLast();

    // The control of a field, by its place in the layout of the page's record
    // kind; raises Exception for a field the page does not show that way.
    virtual IFieldEdit& FieldEdit(std::size_t field) = 0;

    // A user change of one of the page's fields since it last showed a record.
    // Set through NoteFieldChange; the section clears it.
    bool Changed = false;
    // The field change handlers' one step: the page holds edits now.
    void NoteFieldChange();

  signals:
    // A user change of a field (whatever its kind of control).
    void FieldChanged();

  protected:
    // A row of the field table: its label, its field and, when given, the
    // list that belongs to the field beside it. Returns the label.
    // buddy is what the label's letter focuses, when not the field itself.
    QLabel* AddRow(const QString& label, QWidget* field, QWidget* beside = nullptr,
                   QWidget* buddy = nullptr);
    // A row without a label (the Codes page's headings and sub-records).
    void AddSpanningRow(QWidget* row);
    // The OK and Cancel buttons under the last row; called once, after the rows.
    void FinishRows();
    QWidget* FieldArea() const { return FFieldArea; }

  private:
    QString FPrefix;
    TTitlePanel* FTitle;
    TListBox* FList;
    QPushButton* FInsert;
    QPushButton* FDelete;
    QPushButton* FOK = nullptr;
    QPushButton* FCancel = nullptr;
    QWidget* FFieldArea;
    QFormLayout* FRows;
};
