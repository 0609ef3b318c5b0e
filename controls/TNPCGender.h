#pragma once

#include "TCodedList.h"

// The coded list of an NPC's gender; messages begin with "NPC/Gender".
class TNPCGender : public TCodedList {
    Q_OBJECT

  public:
    // 140 pixels wide, "Not Initialized" until an entry is selected.
    explicit TNPCGender(QWidget* owner = nullptr);
};
