/*
 * Fills a drop-down list lazily and lets one typed character select an entry. Each event handler
 * calls FillIfNeeded before the base class acts, and FillEntries goes through SetEntries, which
 * sets FFilled. Value and KeyPress both work on first characters, so an entry's first character
 * serves as its code.
 */
#include "TDropDownBox.h"

#include <QKeyEvent>

TDropDownBox::TDropDownBox(QWidget* owner) : TComboBox(owner) {
    // Virtual calls in a constructor do not reach derived classes, so a class with its own initial
    // text must set it again in its own constructor.
    TDropDownBox::SetInitialText();
    setMaxVisibleItems(6);
    SetDesignWidth(120);
}

void TDropDownBox::FillEntries() {
    SetEntries({});
}

void TDropDownBox::SetInitialText() {
    setPlaceholderText(QStringLiteral("Not Initialized"));
}

void TDropDownBox::SetEntries(const QStringList& entries) {
    QSignalBlocker block(this);
    clear();
    addItems(entries);
    // Adding entries to an empty combo box selects the first one; resetting to -1 brings the
    // placeholder back.
    setCurrentIndex(-1);
    FFilled = true;
}

void TDropDownBox::FillIfNeeded() {
    if (!FFilled)
        FillEntries();
}

char TDropDownBox::Value() const {
    QString text = Text();
    if (text.isEmpty() || text.front().unicode() > 0xFF)
        return 0;
    // "Y: In Person" gives 'Y', whether it is the selected entry or only the placeholder.
    return static_cast<char>(text.front().unicode());
}

void TDropDownBox::SetValue(char value) {
    KeyPress(value);
}

bool TDropDownBox::KeyPress(char key, bool* picked) {
    FillIfNeeded();
    auto code = static_cast<unsigned char>(key);
    if (code < 32 || code >= 128)
        return false;
    QChar wanted = QChar::fromLatin1(key).toUpper();
    int selected = -1;
    // The loop runs to the end, so the last match wins. Typing 'y' looks for 'Y'; an entry
    // beginning with a lower-case letter can never match.
    for (int i = 0; i < count(); ++i) {
        QString entry = itemText(i);
        if (!entry.isEmpty() && entry.front() == wanted)
            selected = i;
    }
    if (selected >= 0)
        SetItemIndex(selected);
    if (picked)
        *picked = selected >= 0;
    // True even without a match: the key is consumed and the selection stays.
    return true;
}

void TDropDownBox::focusInEvent(QFocusEvent* event) {
    FillIfNeeded();
    TComboBox::focusInEvent(event);
}

void TDropDownBox::showPopup() {
    FillIfNeeded();
    TComboBox::showPopup();
}

void TDropDownBox::keyPressEvent(QKeyEvent* event) {
    FillIfNeeded();
    QString text = event->text();
    bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    bool picked = false;
    if (!command && text.size() == 1 && text.front().unicode() <= 0xFF &&
        KeyPress(static_cast<char>(text.front().unicode()), &picked)) {
        event->accept();
        // The user's first-letter pick is a pick like a click on the entry;
        // the program's writes of Value stay silent.
        if (picked)
            RunUserAction([this] { Change(); });
        return;
    }
    TComboBox::keyPressEvent(event);
}

void TDropDownBox::wheelEvent(QWheelEvent* event) {
    FillIfNeeded();
    TComboBox::wheelEvent(event);
}
