/*
 * Turns a message request into a modal QMessageBox, waits for the answer and maps the pressed
 * button back to a TMsgResult. Icons and button sets are translated case by case, which keeps Qt's
 * types out of the interface the callers use.
 */
#include "TQtMessageBox.h"

#include "QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>

TMsgResult TQtMessageBox::Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                               TMsgButtons buttons) {
    QMessageBox box(FParent);
    // Messages quote file names and database strings: shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setWindowTitle(ToQString(caption));
    switch (icon) {
    case TMsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // There is no default case: a value not listed would leave the box without buttons, and
    // QMessageBox then adds an OK button itself.
    switch (buttons) {
    case TMsgButtons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Without a window manager nothing hands the keyboard back to the window
    // the box stood over, and its shortcuts would be dead until a click.
    const QPointer<QWidget> active = QApplication::activeWindow();
    // exec runs its own event loop, in which the remembered window may be destroyed; the QPointer
    // then reads null and the activation is skipped.
    const int answer = box.exec();
    if (active && QApplication::activeWindow() != active)
        active->activateWindow();
    switch (answer) {
    case QMessageBox::Ok:
        return TMsgResult::OK;
    case QMessageBox::Yes:
        return TMsgResult::Yes;
    case QMessageBox::No:
        return TMsgResult::No;
    // The Cancel button lands here together with any answer not listed above, so an unexpected one
    // is not taken for consent.
    default:
        return TMsgResult::Cancel;
    }
}
