#include "main.h"

#include <QMdiArea>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), FMdiArea(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Lantern 95"));
    setCentralWidget(FMdiArea);
    resize(800, 600);
}
