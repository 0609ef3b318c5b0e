/*
 * Keeps a Qt line edit and a CEditMask in step: FMask holds the text, and the line edit is a view
 * that Show rewrites from it. Keys, clipboard, input method and menu lead to UserEdit, which lets
 * the mask apply one step at the selection, then shows the result and notifies. Program writes
 * lead to ProgramChange, which clears the modified flag and notifies when the shown text differs.
 * FShowing marks the line edit's own text changes, so that textChanged does not feed them back
 * into the mask.
 */
#include "TMaskEdit.h"

#include "QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

std::string Latin1(const QString& text) {
    // Characters beyond Latin-1 fit no mask position; '\x7f' stands for them
    // so that they are refused, not silently dropped.
    std::string bytes;
    for (QChar c : text)
        bytes.push_back(c.unicode() > 0xFF ? '\x7f' : static_cast<char>(c.unicode()));
    return bytes;
}

} // namespace

TMaskEdit::TMaskEdit(const QString& editMask, QWidget* parent)
    : QLineEdit(parent), FMask(Latin1(editMask)) {
    // A drop or a drag would change the line edit directly, and ExternalTextChange would then take
    // the user's edit for a program's write.
    setAcceptDrops(false);
    setDragEnabled(false);
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::ExternalTextChange);
    Show(FMask.NextSlot(0));
}

QString TMaskEdit::EditMask() const {
    return ToQString(FMask.Mask());
}

void TMaskEdit::SetEditMask(const QString& editMask) {
    std::string before = FMask.ShownText();
    std::string value = FMask.ValueText();
    // Built aside first: if the constructor refuses the mask by raising, FMask and the shown text
    // stay as they were.
    CEditMask next(Latin1(editMask));
    next.SetValueText(value);
    FMask = std::move(next);
    ProgramChange(before);
}

QString TMaskEdit::Text() const {
    return ToQString(FMask.ValueText());
}

void TMaskEdit::SetText(const QString& valueText) {
    std::string before = FMask.ShownText();
    FMask.SetValueText(Latin1(valueText));
    ProgramChange(before);
}

QString TMaskEdit::EditText() const {
    return ToQString(FMask.ShownText());
}

void TMaskEdit::Change() {
    emit OnChange(this);
}

bool TMaskEdit::FilterKey(char&) {
    return true;
}

void TMaskEdit::ProgramChange(const std::string& shownBefore) {
    // The flag and the display are settled before Change runs, so a listener already reads the new
    // state.
    FModified = false;
    Show(FMask.NextSlot(0));
    // Shown texts are compared, not values, so a new mask with other literals counts as a change
    // even when the value is kept.
    if (FMask.ShownText() != shownBefore)
        Change();
}

void TMaskEdit::Show(std::size_t caret) {
    // setText emits textChanged before it returns; the flag makes ExternalTextChange ignore that
    // echo.
    FShowing = true;
    QLineEdit::setText(ToQString(FMask.ShownText()));
    setCursorPosition(static_cast<int>(caret));
    FShowing = false;
}

void TMaskEdit::ExternalTextChange(const QString& text) {
    if (FShowing)
        return;
    // The line edit already holds the new text here, but FMask still has the old one, which
    // ProgramChange needs for its comparison. Text that is refused as shown text, literals
    // included, is read as value text instead.
    std::string before = FMask.ShownText();
    if (!FMask.SetShownText(Latin1(text)))
        FMask.SetValueText(Latin1(text));
    ProgramChange(before);
}

// The end is exclusive: the last two characters of "0x 12" selected give {3, 5}. Without a
// selection the range is empty, both ends at the caret.
CEditMask::TRange TMaskEdit::Selection() const {
    if (hasSelectedText())
        return {static_cast<std::size_t>(selectionStart()),
                static_cast<std::size_t>(selectionEnd())};
    auto caret = static_cast<std::size_t>(cursorPosition());
    return {caret, caret};
}

void TMaskEdit::UserEdit(const TEditStep& step) {
    if (isReadOnly())
        return;
    // Edits arrive from Qt's event dispatch, which no exception may cross, so the step and the
    // listeners it reaches run inside RunUserAction.
    RunUserAction([&] {
        std::string before = FMask.ShownText();
        std::optional<std::size_t> caret = step(FMask, Selection());
        // No caret means the step was refused: display, modified flag and listeners are left
        // alone.
        if (!caret)
            return;
        // An accepted step can leave the text as it was, as typing "1" over a "1" does; then only
        // the caret moves.
        bool changed = FMask.ShownText() != before;
        Show(*caret);
        if (changed) {
            FModified = true;
            Change();
        }
    });
}

// Each character is an edit of its own, placed at the caret the previous one left, so several
// accepted characters can notify several times. UserCommit avoids that.
void TMaskEdit::UserType(const QString& text) {
    for (char c : Latin1(text)) {
        if (!FilterKey(c))
            continue;
        UserEdit([c](CEditMask& mask, CEditMask::TRange at) { return mask.Type(at, c); });
    }
}

void TMaskEdit::UserPaste(const QString& text) {
    std::string bytes = Latin1(text);
    UserEdit([&](CEditMask& mask, CEditMask::TRange at) {
        return mask.Paste(at, bytes, [this](char& c) { return FilterKey(c); });
    });
}

void TMaskEdit::UserCut() {
    if (!hasSelectedText())
        return;
    // Copied before the deletion, because Show drops the selection. The clipboard gets the
    // characters as shown, literals included.
    QApplication::clipboard()->setText(selectedText());
    UserEdit([](CEditMask& mask, CEditMask::TRange at) { return mask.Delete(at); });
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        UserPaste(QApplication::clipboard()->text());
        return event->accept();
    }
    // Tested ahead of the Delete key, since Shift+Delete is also a cut shortcut on some platforms.
    if (event->matches(QKeySequence::Cut)) {
        UserCut();
        return event->accept();
    }
    if (event->key() == Qt::Key_Backspace) {
        UserEdit([](CEditMask& mask, CEditMask::TRange at) { return mask.Backspace(at); });
        return event->accept();
    }
    if (event->key() == Qt::Key_Delete) {
        UserEdit([](CEditMask& mask, CEditMask::TRange at) { return mask.Delete(at); });
        return event->accept();
    }
    QString text = event->text();
    bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only printable text without Ctrl, Alt or Meta counts as typing. Enter, Tab and Escape carry
    // control characters below 32 and so go on to the line edit.
    if (!command && !text.isEmpty() && text.front().unicode() >= 32 &&
        text.front() != QChar(0x7f)) {
        UserType(text);
        return event->accept();
    }
    // Moving, selecting, copying and the keys a dialog wants go to the line
    // edit; any other editing key it knows would bypass the mask and is undone.
    QString before = QLineEdit::text();
    FShowing = true;
    QLineEdit::keyPressEvent(event);
    FShowing = false;
    if (QLineEdit::text() != before)
        Show(static_cast<std::size_t>(cursorPosition()));
}

void TMaskEdit::UserCommit(const QString& text) {
    // Typed character by character, but one change: listeners hear of it once.
    std::string bytes = Latin1(text);
    UserEdit([&](CEditMask& mask, CEditMask::TRange at) {
        std::optional<std::size_t> caret;
        for (char c : bytes) {
            if (!FilterKey(c))
                continue;
            // The first accepted character replaces the selection, and each later one goes to the
            // caret the last accepted one returned. A refused character leaves that caret where it
            // was; if none is accepted, the empty result tells UserEdit that nothing happened.
            if (std::optional<std::size_t> next =
                    mask.Type(caret ? CEditMask::TRange{*caret, *caret} : at, c))
                caret = next;
        }
        return caret;
    });
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text an input method commits is typed like keys; what it shows while
    // composing never reaches the mask.
    if (!event->commitString().isEmpty())
        UserCommit(event->commitString());
    event->accept();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X11 selection; it must go through the mask.
    if (event->button() == Qt::MiddleButton) {
        UserPaste(QApplication::clipboard()->text(QClipboard::Selection));
        return event->accept();
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The menu is a child of this edit and also owned by the returned pointer, so the caller must
// release it before the edit is destroyed. Cut and Copy are enabled by the selection at the time
// of the call.
std::unique_ptr<QMenu> TMaskEdit::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    QAction* cut = menu->addAction(tr("Cu&t"), this, &TMaskEdit::UserCut);
    QAction* copyAction = menu->addAction(tr("&Copy"), this, &QLineEdit::copy);
    menu->addAction(tr("&Paste"), this, [this] { UserPaste(QApplication::clipboard()->text()); });
    menu->addSeparator();
    menu->addAction(tr("Select &All"), this, &QLineEdit::selectAll);
    cut->setEnabled(hasSelectedText() && !isReadOnly());
    copyAction->setEnabled(hasSelectedText());
    return menu;
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    // exec blocks until the menu closes, and the temporary that owns the menu lives until this
    // statement ends.
    CreateContextMenu()->exec(event->globalPos());
}
