#pragma once

#include "TComboBox.h"

#include <QStringList>

// The base of the lists of known values. The entries are added by
// FillEntries the first time the list is needed (focus, drop-down, a key,
// writing Value, SelectValue); a typed character selects the last entry that
// begins with it (upper-cased) and is consumed. A character the user types
// that selects an entry is a pick (Change, so OnChange); writing Value
// selects the same way but silently.
//
// Value is the first character of the shown text (the selected entry, or the
// initial text while none is selected), 0 when the text is empty.
class TDropDownBox : public TComboBox {
    Q_OBJECT

  public:
    // 120 pixels wide, 6 lines dropped down, the initial text, no entries.
    explicit TDropDownBox(QWidget* owner = nullptr);

    bool Filled() const { return FFilled; }
    // Removes every entry, adds the class's entries, sets Filled. The base
    // has none.
    virtual void FillEntries();
    // Shows the class's initial text; the base's is "Not Initialized".
    virtual void SetInitialText();
    void showPopup() override;

    // Latin-1 character; 0 for an empty text.
    char Value() const;
    // The same as the user typing the character.
    void SetValue(char value);

  protected:
    void FillIfNeeded();
    // FillEntries' work for a class with these entries.
    void SetEntries(const QStringList& entries);
    // A printable ASCII character selects by first character; anything else
    // returns false and is left to the combo box. picked, when given, tells
    // whether an entry began with the character.
    bool KeyPress(char key, bool* picked = nullptr);

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    bool FFilled = false;
};
