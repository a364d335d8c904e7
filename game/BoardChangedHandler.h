#pragma once
// Told after every change of a board it listens to. insertedRows is the number
// of rows pushed in at the top since the last notification (0 for a placement,
// a removal or a ceiling press). The board holds a reference to each listener.

#include "core/RefCounter.h"

class Board;

class BoardChangedHandler : public virtual RefCounter {
public:
    virtual void boardChanged(Board* board, float insertedRows) = 0;
};
