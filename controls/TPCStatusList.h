#pragma once

#include "TFixedList.h"

// The quest-name list of the player's standing, position 3: each entry stands for its first
// character. Shows "A: Joining Guild" until an entry is selected.
class TPCStatusList : public TFixedList {
    Q_OBJECT

  public:
    // 130 pixels wide.
    explicit TPCStatusList(QWidget* owner = nullptr);
    // The quest name box's list: 130 pixels wide, on parent at (left, top).
    TPCStatusList(QWidget* parent, int top, int left, TNotifyEvent onChange);
};
