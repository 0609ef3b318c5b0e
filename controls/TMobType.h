#pragma once

#include "TCodedList.h"

// The coded list of a mob's monster or class type; messages begin with "Mob/Type".
class TMobType : public TCodedList {
    Q_OBJECT

  public:
    // 180 pixels wide, "Not Initialized" until an entry is selected.
    explicit TMobType(QWidget* owner = nullptr);
};
