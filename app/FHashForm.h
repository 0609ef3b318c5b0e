#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TLongHexEdit;

// "Compute Hash Value": shows, while the user types, the hash of the typed
// text as the calculator computes it (bytes read unsigned, ComputeUnsignedHash).
// A tool window over the editor's windows; its close box only hides it, so
// the text is there again the next time it is shown.
class THashForm : public QWidget {
    Q_OBJECT
  public:
    explicit THashForm(QWidget* parent = nullptr);

    // Shows the window without waiting and brings it to the front; centred on
    // the screen the first time.
    void ShowTool();

    // Runs at every change of ValueEdit's text.
    void ValueEditChange(QObject* Sender);

    QLabel* ValueLabel;
    QLineEdit* ValueEdit;
    QLabel* HashLabel;
    TLongHexEdit* HashEdit;
    // Says why there is no hash while the text holds a character beyond
    // Latin-1, which no hash string can hold; hidden otherwise.
    QLabel* RefusalLabel;

  protected:
    void showEvent(QShowEvent* event) override;
    // Escape hides the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool FPlaced = false;
};

// Declared with the main window, in main.h.
extern THashForm* HashForm;
