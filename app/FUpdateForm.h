#pragma once

#include "THashListModel.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class THashList;

// "Update Hash List Database": lists the strings of the hash database, adds
// one, merges an update file into it. Every change is saved by the database
// at once, so there is nothing to cancel. Created hidden at start-up and
// shown modally after Prepare.
class TUpdateForm : public QDialog {
    Q_OBJECT
  public:
    // hashList is not owned and must outlive the dialog.
    explicit TUpdateForm(THashList& hashList, QWidget* parent = nullptr);

    // Selects "Hash" and refills the list: the dialog always opens in hash
    // order.
    void Prepare();
    // Refills ListBox from the database in the selected order.
    void RefreshList();

    void AddButtonClick(QObject* Sender);
    void FindButtonClick(QObject* Sender);
    void MergeButtonClick(QObject* Sender);
    void SortGroupBoxClick(QObject* Sender);
    // Selects and shows the entry of that string, clearing a filter that
    // hides it.
    void SelectEntry(const QString& text);

    QGroupBox* ListGroupBox;
    // Narrows the list to the entries whose string or hash holds its text.
    QLineEdit* FilterEdit;
    QListView* ListBox;
    QGroupBox* SortGroupBox;
    QRadioButton* SortByHash;
    QRadioButton* SortByString;
    QGroupBox* AddGroupBox;
    QLineEdit* AddEntryEdit;
    QPushButton* AddButton;
    QGroupBox* MergeGroupBox;
    QLineEdit* MergeEdit;
    QPushButton* FindButton;
    QPushButton* MergeButton;
    QPushButton* OKButton;
    // The update file dialog's settings; FileName is what it proposes next.
    // The update file last chosen, proposed by the next "Find...".
    std::string UpdateFileName;

    THashListModel& ListModel() { return FModel; }

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    THashList& FHashList;
    THashListModel FModel;
    QButtonGroup* FSortButtons;
};

// Declared with the main window, in main.h.
extern TUpdateForm* UpdateForm;
