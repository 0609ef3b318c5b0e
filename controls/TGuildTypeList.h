#pragma once

#include "TFixedList.h"

// The quest-name list of the guild or group that offers the quest, position 1: each entry stands
// for its first character. Shows "A: Commoners" until an entry is selected.
class TGuildTypeList : public TFixedList {
    Q_OBJECT

  public:
    // 200 pixels wide.
    explicit TGuildTypeList(QWidget* owner = nullptr);
    // The quest name box's list: 200 pixels wide, on parent at (left, top).
    TGuildTypeList(QWidget* parent, int top, int left, TNotifyEvent onChange);
};
