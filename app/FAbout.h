#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program, its version and who made it. Shown modally at
// start-up (a temporary one) and by "&About....".
class TAbout : public QDialog {
    Q_OBJECT
  public:
    explicit TAbout(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* Button1;
};

extern TAbout* About;
