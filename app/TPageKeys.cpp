/*
 * Filters the application's key events for a window's record pages: Alt and a letter moves the
 * focus to a field, and Enter or Escape clicks a page button. A key comes to eventFilter as a
 * ShortcutOverride and, when that is claimed or no shortcut takes it, as a KeyPress. eventFilter
 * finds the page with PageOf, then tries LabelFor and EnterOrEscape; a key that neither handles
 * goes on as usual.
 */
#include "TPageKeys.h"

#include "FChildForm.h"
#include "TListBox.h"
#include "TRecordPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TPageKeys::TPageKeys(TChildForm& window) : QObject(&window), FWindow(window) {
    qApp->installEventFilter(this);
}

TRecordPage* TPageKeys::PageOf(QObject* widget) const {
    if (!widget || !widget->isWidgetType())
        return nullptr;
    for (auto* w = static_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<TRecordPage*>(w))
            return FWindow.isAncestorOf(page) ? page : nullptr;
        // A dialog or popup opened over a page is a window of its own, so its keys are not the
        // page's.
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

QLabel* TPageKeys::LabelFor(const TRecordPage* page, const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(key->keyCombination().key() | Qt::ALT);
    // Labels sharing a letter ("&2ndary Location", "Message ID #&2") take
    // the focus in turn, top to bottom, from the one whose field has it.
    QList<QLabel*> sharing;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy && label->isVisibleTo(page) && buddy->isVisibleTo(page) &&
            QKeySequence::mnemonic(label->text()) == pressed)
            sharing.append(label);
    }
    if (sharing.isEmpty())
        return nullptr;
    const QWidget* focus = QApplication::focusWidget();
    // With two labels sharing the letter, focus in the first field gives (0 + 1) % 2 = 1 and in
    // the second (1 + 1) % 2 = 0, the first again. isAncestorOf covers a field whose inner editor
    // has the focus.
    for (qsizetype k = 0; k < sharing.size(); ++k) {
        QWidget* buddy = sharing[k]->buddy();
        if (focus && (focus == buddy || buddy->isAncestorOf(focus)))
            return sharing[(k + 1) % sharing.size()];
    }
    return sharing.first();
}

bool TPageKeys::EnterOrEscape(TRecordPage* page, QObject* watched, const QKeyEvent* key) {
    // The numeric keypad's Enter carries KeypadModifier, which must not count as a held modifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (modifiers != Qt::NoModifier || !(enter || key->key() == Qt::Key_Escape))
        return false;
    // Only what the field left unused reaches the page itself.
    if (watched != page)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !page->isAncestorOf(focus) || page->List()->isAncestorOf(focus) ||
        focus == page->List())
        return false;
    // The page's buttons and lists keep their keys; check boxes are fields.
    if ((qobject_cast<QAbstractButton*>(focus) && !qobject_cast<QCheckBox*>(focus)) ||
        qobject_cast<QAbstractItemView*>(focus))
        return false;
    QAbstractButton* button = enter ? static_cast<QAbstractButton*>(page->OKButton())
                                    : static_cast<QAbstractButton*>(page->CancelButton());
    // With the button missing or disabled, the key is left to go on.
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool TPageKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    TRecordPage* page = PageOf(watched);
    if (!page)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (QLabel* label = LabelFor(page, key)) {
        // Claimed from the shortcuts, so the press comes here next.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    // Acts on the press alone: acting on the ShortcutOverride too would click the button twice for
    // one key.
    if (type == QEvent::KeyPress && EnterOrEscape(page, watched, key)) {
        event->accept();
        return true;
    }
    return false;
}
