#pragma once

#include <QMainWindow>

class QMdiArea;

// The MDI frame window: quest windows open as its children.
class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return FMdiArea; }

  private:
    QMdiArea* FMdiArea;
};

extern TMainForm* MainForm;
