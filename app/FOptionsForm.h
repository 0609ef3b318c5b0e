#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// The options dialog: the one option of AppOptions as a check box. It only
// moves the value; the frame decides when to read, show and write it.
class TOptionsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TOptionsForm(QWidget* parent = nullptr);

    // The check box := AutoSaveChanges of AppOptions.
    void ReadOptions();
    // AutoSaveChanges of AppOptions := the check box, then saves the ini file
    // at once. Raises what COptions::Save raises; the value is set either way.
    void WriteOptions();

    QCheckBox* AutoSaveCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

extern TOptionsForm* OptionsForm;
