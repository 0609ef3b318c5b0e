#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class THashList;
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

    // Naming a hash: shows the window with target as the hash to find a
    // string for; while the typed text's database hash is target it says so
    // and AddToListButton adds the text to the hash database. ClearTarget
    // goes back to the plain calculator.
    void NameHash(std::uint32_t target);
    void ClearTarget();
    const std::optional<std::uint32_t>& Target() const { return FTarget; }
    // The database "Add to Hash List" adds to; not owned, may be null.
    void SetHashList(THashList* hashList) { FHashList = hashList; }

    QLabel* ValueLabel;
    QLineEdit* ValueEdit;
    QLabel* HashLabel;
    TLongHexEdit* HashEdit;
    // Says why there is no hash while the text holds a character beyond
    // Latin-1, which no hash string can hold; hidden otherwise.
    QLabel* RefusalLabel;
    // Shown while naming a hash: the target, whether the text matches it,
    // and the button that adds the text to the database.
    QLabel* TargetLabel;
    QLabel* MatchLabel;
    QPushButton* AddToListButton;

  protected:
    void showEvent(QShowEvent* event) override;
    // Escape hides the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowMatch();
    void AddToList();

    bool FPlaced = false;
    std::optional<std::uint32_t> FTarget;
    THashList* FHashList = nullptr;
};

// Declared with the main window, in main.h.
extern THashForm* HashForm;
