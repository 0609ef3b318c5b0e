#pragma once

#include "TFixedList.h"

// The quest-name list of the fifth character: each entry stands for its first character.
// Shows "0" until an entry is selected.
class TFifthCharList : public TFixedList {
    Q_OBJECT

  public:
    // 60 pixels wide.
    explicit TFifthCharList(QWidget* owner = nullptr);
    // The quest name box's list: 60 pixels wide, on parent at (left, top).
    TFifthCharList(QWidget* parent, int top, int left, TNotifyEvent onChange);
};
