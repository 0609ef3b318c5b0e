#pragma once

#include "TCodedList.h"

// The coded list of a location's general kind; messages begin with "Loc/General".
class TLocGeneral : public TCodedList {
    Q_OBJECT

  public:
    // 180 pixels wide, "Not Initialized" until an entry is selected.
    explicit TLocGeneral(QWidget* owner = nullptr);
};
