#pragma once

#include "TFixedList.h"

// The quest-name list of how the quest is given, position 6: each entry stands for its first
// character. Shows "Y: In Person" until an entry is selected.
class TGivenList : public TFixedList {
    Q_OBJECT

  public:
    // 100 pixels wide.
    explicit TGivenList(QWidget* owner = nullptr);
    // The quest name box's list: 130 pixels wide, on parent at (left, top).
    TGivenList(QWidget* parent, int top, int left, TNotifyEvent onChange);
};
