#pragma once

#include "TFixedList.h"

// The quest-name list of the minimum level, position 4: each entry stands for its first character.
// Shows "0" until an entry is selected.
class TMinLevelList : public TFixedList {
    Q_OBJECT

  public:
    // 60 pixels wide.
    explicit TMinLevelList(QWidget* owner = nullptr);
    // The quest name box's list: 60 pixels wide, on parent at (left, top).
    TMinLevelList(QWidget* parent, int top, int left, TNotifyEvent onChange);
};
