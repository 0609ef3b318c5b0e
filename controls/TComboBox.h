#pragma once

#include "ControlEvents.h"

#include <QComboBox>

// A drop-down list (no free text) that tells the user's pick from the
// program's selection: OnChange (Sender: the list) is emitted when the user picks
// an entry with the mouse, the wheel or the arrow keys, never when the
// program selects one through SetItemIndex.
//
// While no entry is selected the list shows its placeholder text.
class TComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit TComboBox(QWidget* parent = nullptr);

    // -1 when no entry is selected.
    int ItemIndex() const { return currentIndex(); }
    // Selects an entry (-1: none) without any event.
    void SetItemIndex(int index);
    // The selected entry's text, or the placeholder text while none is.
    QString Text() const;

  signals:
    void OnChange(QObject* Sender);

  protected:
    // The user picked an entry; the base emits OnChange.
    virtual void Change();
    // Fixes the design width as the list's minimum and current width.
    void SetDesignWidth(int width);
};
