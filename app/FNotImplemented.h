#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Says that a command is not available (yet); the frame shows it for a
// command whose window is not installed.
class TNotImplemented : public QDialog {
    Q_OBJECT
  public:
    explicit TNotImplemented(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Button1;
};

extern TNotImplemented* NotImplemented;
